// The release's service worker: it keeps this release's files in a cache of their own, so that after
// one visit the game starts and plays without a network. A new release is a new worker with a new
// cache, filled whole before it takes over; the old cache goes when it does, so a page never mixes
// the files of two releases. (tools/web/release.py fills in RELEASE and FILES.)
"use strict";
const RELEASE = "__RELEASE__";
// every file of the release, by its name in the page: [url, picture package ("" for every screen)]
const FILES = __FILES__;

// The page registers sw.js?art=hd or ?art=standard: the screen's picture package is kept with the
// rest, the other screen's is not.
const art = new URL(self.location.href).searchParams.get("art") === "hd" ? "hd" : "standard";
const kept = Object.keys(FILES)
  .filter((name) => !FILES[name][1] || FILES[name][1] === art)
  .map((name) => FILES[name][0]);
const known = new Set(Object.values(FILES).map((file) => new URL(file[0], self.location.href).href));
const index = new URL("./", self.location.href).href;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(RELEASE).then((cache) => cache.addAll(["./"].concat(kept))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("zorvant-") && name !== RELEASE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  url.search = "";
  let key = null;
  if (url.href === index || url.href === index + "index.html") key = index;
  else if (known.has(url.href)) key = url.href;
  if (!key) return;
  // this release's own copy, else the network (the other screen's pictures, kept once fetched)
  event.respondWith(caches.open(RELEASE).then((cache) => cache.match(key).then((hit) => hit ||
    fetch(request).then((response) => {
      if (response.ok && key !== index) cache.put(key, response.clone());
      return response;
    }))));
});
