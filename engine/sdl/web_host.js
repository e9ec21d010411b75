// Emscripten library of the web host: SDL's page code calls these helpers of emscripten's own library by
// name, so they must be linked in (without them the canvas stays black).
mergeInto(LibraryManager.library, {
  zen_web_link_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  zen_web_link_sdl_helpers: function() {},
});
