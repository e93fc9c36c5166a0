// Saved progress: /persist is IndexedDB's, read before main() runs and written back after every
// commit (Module.zqvSync, called by the game) and whenever the page is hidden or left. A browser
// that blocks storage leaves Module.zqvStorageProblem set: the game plays on defaults and the page
// says that nothing will be kept.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var blocked = function (why) {
    Module.zqvStorageProblem = "this browser keeps no saved progress here (" + why + "): playing on defaults, progress will not be kept";
    if (Module.zqvOnStorageProblem) Module.zqvOnStorageProblem(Module.zqvStorageProblem);
  };
  try {
    if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("no IndexedDB");
    FS.mkdir("/persist");
    FS.mount(IDBFS, {}, "/persist");
  } catch (e) {
    blocked(e && e.message ? e.message : String(e));
    return;
  }
  addRunDependency("zqv-persist");
  var done = false;
  var finish = function () {
    if (done) return;
    done = true;
    removeRunDependency("zqv-persist");
  };
  try {
    FS.syncfs(true, function (error) {
      if (error) blocked(error.message || String(error));
      finish();
    });
  } catch (e) {
    blocked(e && e.message ? e.message : String(e));
    finish();
  }

  // One copy at a time; asked again meanwhile, one more after it.
  var syncing = false, again = false;
  Module.zqvSyncs = 0;
  Module.zqvSync = function () {
    if (Module.zqvStorageProblem) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        // Said on the page too: the player should know that the last progress may be lost.
        var text = "the progress could not be saved in this browser (" + (error.message || error) + ")";
        console.error("zqv: " + text);
        if (Module.zqvOnStorageProblem) Module.zqvOnStorageProblem(text);
      } else {
        Module.zqvSyncs++;
      }
      if (again) { again = false; Module.zqvSync(); }
    });
  };
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") Module.zqvSync();
  });
  window.addEventListener("pagehide", function () { Module.zqvSync(); });
});

// The page hidden sends the game to the background at once (a hidden page gets no frames), shown
// again brings it back.
document.addEventListener("visibilitychange", function () {
  if (Module._zqv_page_hidden) Module._zqv_page_hidden(document.hidden ? 1 : 0);
});
