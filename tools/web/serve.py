#!/usr/bin/env python3
"""Serves the web page's folder as a static host would: a file's .br or .gz twin, when there is one
and the browser takes it, goes out with its Content-Encoding; names with a content hash
(name.0123456789.ext) are cached for a year, everything else (index.html, the service worker, a
development build) is revalidated on every load; every answer carries CORS headers, so the page also
starts inside a portal's sandboxed iframe (whose requests are cross-origin)."""
import argparse
import http.server
import os
import re
import sys
import urllib.parse

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
         ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
         ".webmanifest": "application/manifest+json", ".png": "image/png", ".svg": "image/svg+xml",
         ".txt": "text/plain; charset=utf-8", ".ico": "image/x-icon", ".zip": "application/zip"}
HASHED = re.compile(r"\.[0-9a-f]{10}\.[A-Za-z0-9]+$")
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    protocol_version = "HTTP/1.1"

    def do_OPTIONS(self):
        self.send_response(204)
        self.common_headers()
        self.send_header("Access-Control-Allow-Methods", "GET, HEAD, OPTIONS")
        self.send_header("Access-Control-Allow-Headers", "*")
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def common_headers(self):
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Cross-Origin-Resource-Policy", "cross-origin")
        self.send_header("X-Content-Type-Options", "nosniff")

    def answer(self, body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = [part for part in path.split("/") if part not in ("", ".")]
        if ".." in parts:
            return self.refuse(403)
        local = os.path.join(self.root, *parts)
        if os.path.isdir(local):
            local = os.path.join(local, "index.html")
        if not os.path.isfile(local):
            return self.refuse(404)
        name = os.path.basename(local)
        extension = os.path.splitext(name)[1]
        accepted = {item.split(";")[0].strip() for item in self.headers.get("Accept-Encoding", "").split(",")}
        sent, encoding = local, None
        for coding, suffix in ENCODINGS:
            if coding in accepted and os.path.isfile(local + suffix):
                sent, encoding = local + suffix, coding
                break
        size = os.path.getsize(sent)
        self.send_response(200)
        self.common_headers()
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        self.send_header("Content-Length", str(size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if any(os.path.isfile(local + suffix) for _, suffix in ENCODINGS):
            self.send_header("Vary", "Accept-Encoding")
        if HASHED.search(name):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if body:
            with open(sent, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)

    def refuse(self, status):
        self.send_response(status)
        self.common_headers()
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        text = b"not found\n" if status == 404 else b"forbidden\n"
        self.send_header("Content-Length", str(len(text)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(text)

    def log_message(self, format, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # a browser that went on to another page drops its connections: no trace for that
        if not isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True)
    parser.add_argument("--port", type=int, default=8480, help="0 picks a free one")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (0.0.0.0 for a phone on the LAN)")
    args = parser.parse_args()
    if not os.path.isdir(args.root):
        parser.error("no folder %s" % args.root)
    Handler.root = args.root
    with Server((args.host, args.port), Handler) as server:
        print("serving on port %d" % server.server_address[1], flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
