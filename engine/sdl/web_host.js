// Emscripten library of the web host (engine/sdl/web_host.cpp): the save folder in IndexedDB, the
// page's size, the host part's calls and the end of the run.
mergeInto(LibraryManager.library, {
  // SDL's page code calls these helpers of emscripten's own library by name: without them linked in,
  // the canvas stays black.
  zen_web_link_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  zen_web_link_sdl_helpers: function() {},

  // Mounts IndexedDB at the folder ("" for none), loads what it holds, then calls zen_web_begin. One tab
  // at a time keeps the folder (a Web Lock on it); another one reads it, plays in memory and never
  // writes it. From then on Module.zorvantSyncSaves() writes the folder back (one write at a time; a
  // request during a write makes one more) and counts the writes that succeeded in Module.zorvantSaves.
  zen_web_mount_and_load__deps: ["$FS", "$IDBFS", "$zenWebWatchStorage", "$zenWebSync", "$zenWebHoldFolder",
                                "$zenWebSyncSaves", "$zenWebKeptStamps"],
  zen_web_mount_and_load: function(folder) {
    var path = UTF8ToString(folder);
    Module.zorvantSaves = 0;
    Module.zorvantSaveFailures = 0;
    Module.zorvantSyncSaves = function() {};
    if (!path) {
      Module["_zen_web_begin"](0);
      return;
    }
    zenWebWatchStorage();
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    zenWebHoldFolder(path, function(held) {
      zenWebSync(true, function(error) {
        if (error) {
          console.error("zorvant: cannot read the progress kept in this browser: " + error);
          Module["_zen_web_storage_failed"](1);
        }
        if (held) {
          Module.zorvantFolder = path;
          Module.zorvantSyncSaves = zenWebSyncSaves;
          document.addEventListener("visibilitychange", function() {
            if (document.visibilityState === "hidden") Module.zorvantSyncSaves();
          });
          window.addEventListener("pagehide", function() { Module.zorvantSyncSaves(); });
        }
        if (!held || error) return Module["_zen_web_begin"](held ? 0 : 1);
        // What was loaded is what a write may replace: anything else is newer.
        zenWebKeptStamps(function(stampError, stamps) {
          Module.zorvantKept = stampError ? null : stamps;
          Module["_zen_web_begin"](0);
        });
      });
    });
  },

  // Holds the folder's Web Lock for the life of the page and calls back with true, or with false when
  // another tab holds it. Where there are no Web Locks the folder is taken.
  $zenWebHoldFolder: function(path, then) {
    if (!navigator.locks || !navigator.locks.request) return then(true);
    navigator.locks.request("zorvant:" + path, {ifAvailable: true}, function(lock) {
      then(!!lock);
      // Never settled: the lock is kept until the page goes.
      return lock ? new Promise(function() {}) : undefined;
    }).catch(function(error) {
      console.error("zorvant: cannot lock the progress in this browser: " + error);
      then(true);
    });
  },

  // IndexedDB reports a failed write as an error of a request and a full quota only as an abort of the
  // transaction, neither of which the file system's sync always passes on: every transaction and
  // opening made during a sync reports to it (Module.zorvantWatch).
  $zenWebWatchStorage: function() {
    if (typeof IDBDatabase === "undefined" || IDBDatabase.prototype.zorvantWatched) return;
    IDBDatabase.prototype.zorvantWatched = true;
    var transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function() {
      var made = transaction.apply(this, arguments);
      var watch = Module.zorvantWatch;
      if (watch) {
        made.addEventListener("error", function(event) {
          watch((event.target && event.target.error) || made.error || "a write failed");
        }, true);
        made.addEventListener("abort", function() { watch(made.error || "the write was aborted"); });
      }
      return made;
    };
    if (typeof IDBFactory === "undefined") return;
    var open = IDBFactory.prototype.open;
    IDBFactory.prototype.open = function() {
      var request = open.apply(this, arguments);
      var watch = Module.zorvantWatch;
      if (watch && request && request.addEventListener)
        request.addEventListener("error", function() { watch(request.error || "the storage cannot be opened"); });
      return request;
    };
  },

  // One sync of the folder (`populate`: from IndexedDB into it); `done(error)` is called exactly once,
  // with null only when it succeeded, and within 20 s whatever the storage does.
  $zenWebSync: function(populate, done) {
    var settled = false;
    var finish = function(error) {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      if (Module.zorvantWatch === finish) Module.zorvantWatch = null;
      done(error ? String(error) : null);
    };
    var timer = setTimeout(function() { finish("the browser's storage does not answer"); }, 20000);
    Module.zorvantWatch = finish;
    try {
      FS.syncfs(populate, function(error) { finish(error); });
    } catch (error) {
      finish(error);
    }
  },

  // The time stamps of the folder's files as IndexedDB holds them now.
  $zenWebKeptStamps: function(then) {
    try {
      IDBFS.getRemoteSet(FS.lookupPath(Module.zorvantFolder).node.mount, function(error, remote) {
        if (error || !remote) return then(error || "no answer", null);
        var stamps = {};
        Object.keys(remote.entries).forEach(function(key) {
          stamps[key] = remote.entries[key].timestamp.getTime();
        });
        then(null, stamps);
      });
    } catch (error) {
      then(error, null);
    }
  },

  // Writes the folder back, after reading what IndexedDB holds: a file changed there since this page
  // loaded or last wrote it is newer, and nothing is written over it.
  $zenWebSyncSaves__deps: ["$zenWebSync", "$zenWebKeptStamps"],
  $zenWebSyncSaves: function() {
    if (Module.zorvantSyncing) {
      Module.zorvantSyncAgain = true;
      return;
    }
    Module.zorvantSyncing = true;
    var next = function() {
      if (Module.zorvantSyncAgain) {
        Module.zorvantSyncAgain = false;
        write();
        return;
      }
      Module.zorvantSyncing = false;
    };
    var done = function(error) {
      if (error) {
        console.error("zorvant: cannot keep the progress in this browser: " + error);
        Module.zorvantSaveFailures++;
        Module["_zen_web_storage_failed"](2);
        return next();
      }
      zenWebKeptStamps(function(stampError, stamps) {
        if (!stampError) Module.zorvantKept = stamps;
        Module.zorvantSaves++;
        next();
      });
    };
    var write = function() {
      zenWebKeptStamps(function(error, stamps) {
        var kept = Module.zorvantKept;
        var newer = !error && kept && Object.keys(stamps).some(function(key) { return kept[key] !== stamps[key]; });
        if (newer) return done("a newer save is kept here (written by another tab), and it is not written over");
        zenWebSync(false, done);
      });
    };
    write();
  },

  zen_web_sync_saves: function() {
    if (Module.zorvantSyncSaves) Module.zorvantSyncSaves();
  },

  zen_web_report_exit: function(status) {
    if (Module.onZorvantExit) Module.onZorvantExit(status);
  },

  // The canvas's size in device pixels (as the page's Module.zorvantBackingSize caps them).
  zen_web_page_size: function(width, height) {
    var rect = Module.canvas ? Module.canvas.getBoundingClientRect() : null;
    var css = [rect && rect.width ? rect.width : window.innerWidth, rect && rect.height ? rect.height : window.innerHeight];
    var size = Module.zorvantBackingSize ? Module.zorvantBackingSize(css[0], css[1]) : css;
    HEAP32[width >> 2] = Math.round(size[0]);
    HEAP32[height >> 2] = Math.round(size[1]);
  },

  // Whether the game's file NAME is still on its way (the page fetches it in the background).
  zen_web_on_its_way: function(name) {
    return Module.zorvantOnItsWay && Module.zorvantOnItsWay(UTF8ToString(name)) ? 1 : 0;
  },

  // Whether files are still on their way; `touched`: a touch waits for them (the page shows its
  // loading indicator meanwhile).
  zen_web_files_pending: function(touched) {
    return Module.zorvantFilesPending && Module.zorvantFilesPending(!!touched) ? 1 : 0;
  },

  // Each display frame's time and the game frame its picture shows (fractional: between two steps),
  // kept in Module.zorvantShown when a test has put an array there.
  zen_web_frame_shown: function(time, frame) {
    if (Module.zorvantShown) Module.zorvantShown.push(time, frame);
  },

  // Puts the rectangles (x, y, width, height: COUNT of them) of the canvas's copy PIXELS (its bytes R, G,
  // B, A, WIDTH x HEIGHT) on the canvas, straight from the game's memory. Module.zorvantPut.pixelsPut
  // counts the pixels put (for the tests).
  zen_web_put_pixels: function(pixels, width, height, rects, count) {
    var canvas = Module.canvas;
    var put = Module.zorvantPut;
    if (!put || put.canvas !== canvas || put.buffer !== HEAPU8.buffer || put.pixels !== pixels ||
        put.width !== width || put.height !== height) {
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
      put = Module.zorvantPut = {canvas: canvas, context: canvas.getContext("2d"), buffer: HEAPU8.buffer,
        pixels: pixels, width: width, height: height, image: new ImageData(bytes, width, height),
        pixelsPut: put ? put.pixelsPut : 0, puts: put ? put.puts : 0};
    }
    for (var i = 0; i < count; ++i) {
      var rect = (rects >> 2) + 4 * i;
      put.context.putImageData(put.image, 0, 0, HEAP32[rect], HEAP32[rect + 1], HEAP32[rect + 2], HEAP32[rect + 3]);
      put.pixelsPut += HEAP32[rect + 2] * HEAP32[rect + 3];
    }
    put.puts++;
  },

  // A call of the host part's method NAME, after the game's own stand-in has answered it.
  zen_web_host_call: function(method) {
    if (Module.onHostCall) Module.onHostCall(UTF8ToString(method));
  },
});
