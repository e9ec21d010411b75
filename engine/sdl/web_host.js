// Emscripten library of the web host (engine/sdl/web_host.cpp): the save folder in IndexedDB, the
// page's size, the host part's calls and the end of the run.
mergeInto(LibraryManager.library, {
  // SDL's page code calls these helpers of emscripten's own library by name: without them linked in,
  // the canvas stays black.
  zen_web_link_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  zen_web_link_sdl_helpers: function() {},

  // Mounts IndexedDB at the folder ("" for none), loads what it holds, then calls zen_web_begin. From then on
  // Module.zorvantSyncSaves() writes the folder back (one write at a time; a request during a write
  // makes one more) and counts the finished writes in Module.zorvantSaves.
  zen_web_mount_and_load__deps: ["$FS", "$IDBFS"],
  zen_web_mount_and_load: function(folder) {
    var path = UTF8ToString(folder);
    Module.zorvantSaves = 0;
    if (!path) {
      Module.zorvantSyncSaves = function() {};
      Module["_zen_web_begin"]();
      return;
    }
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    Module.zorvantSyncSaves = function() {
      if (Module.zorvantSyncing) {
        Module.zorvantSyncAgain = true;
        return;
      }
      Module.zorvantSyncing = true;
      FS.syncfs(false, function done(error) {
        if (error) console.error("zorvant: cannot keep the progress in this browser: " + error);
        if (Module.zorvantSyncAgain) {
          Module.zorvantSyncAgain = false;
          FS.syncfs(false, done);
          return;
        }
        Module.zorvantSyncing = false;
        Module.zorvantSaves++;
      });
    };
    document.addEventListener("visibilitychange", function() {
      if (document.visibilityState === "hidden") Module.zorvantSyncSaves();
    });
    window.addEventListener("pagehide", function() { Module.zorvantSyncSaves(); });
    FS.syncfs(true, function(error) {
      if (error) console.error("zorvant: cannot read the progress kept in this browser: " + error);
      Module["_zen_web_begin"]();
    });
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

  // A call of the host part's method NAME, after the game's own stand-in has answered it.
  zen_web_host_call: function(method) {
    if (Module.onHostCall) Module.onHostCall(UTF8ToString(method));
  },
});
