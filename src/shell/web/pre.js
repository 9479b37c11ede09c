// The page side of the compiled reader: the canvas, the key and pointer listeners (keys become
// SDL 1.2 key symbols), the page's hooks, the magazine's storage in IndexedDB, and the audio
// level and start. The module's own runtime (FS, IDBFS, SDL's audio) is in scope here.
Module['quillwortWeb'] = (function () {
  var ctx = null;
  var image = null;

  function hook(name) {
    var hooks = Module['quillwortHooks'] || {};
    var fn = hooks[name];
    if (typeof fn !== 'function') return;
    try {
      fn.apply(null, Array.prototype.slice.call(arguments, 1));
    } catch (e) {
      err('quillwort: the page hook ' + name + ' failed: ' + e);
    }
  }

  // --- Keys: DOM key codes to the SDL 1.2 symbols the reader's key tables are written for.
  var NAMED = {
    Backspace: 8, Tab: 9, Enter: 13, Pause: 19, Escape: 27, Space: 32, Quote: 39, Comma: 44, Minus: 45,
    Period: 46, Slash: 47, Semicolon: 59, Equal: 61, BracketLeft: 91, Backslash: 92, BracketRight: 93,
    Backquote: 96, Delete: 127, Numpad0: 256, Numpad1: 257, Numpad2: 258, Numpad3: 259, Numpad4: 260,
    Numpad5: 261, Numpad6: 262, Numpad7: 263, Numpad8: 264, Numpad9: 265, NumpadDecimal: 266,
    NumpadDivide: 267, NumpadMultiply: 268, NumpadSubtract: 269, NumpadAdd: 270, NumpadEnter: 271,
    NumpadEqual: 272, ArrowUp: 273, ArrowDown: 274, ArrowRight: 275, ArrowLeft: 276, Insert: 277, Home: 278,
    End: 279, PageUp: 280, PageDown: 281, NumLock: 300, CapsLock: 301, ScrollLock: 302, ShiftRight: 303,
    ShiftLeft: 304, ControlRight: 305, ControlLeft: 306, AltRight: 307, AltLeft: 308, MetaRight: 309,
    MetaLeft: 310, PrintScreen: 316, ContextMenu: 319, IntlBackslash: 60
  };
  function symbolOf(code) {
    if (NAMED[code] !== undefined) return NAMED[code];
    var m = /^Key([A-Z])$/.exec(code);
    if (m) return m[1].toLowerCase().charCodeAt(0);
    m = /^Digit([0-9])$/.exec(code);
    if (m) return m[1].charCodeAt(0);
    m = /^F([0-9]+)$/.exec(code);
    if (m && +m[1] >= 1 && +m[1] <= 15) return 281 + +m[1];
    return 0;
  }
  // SDL 1.2 modifier bits: left/right shift, ctrl, alt.
  function modsOf(e) {
    return (e.shiftKey ? 0x0001 : 0) | (e.ctrlKey ? 0x0040 : 0) | (e.altKey ? 0x0100 : 0);
  }
  // Reloading, full screen and the developer tools stay the browser's.
  function browserKeeps(e) {
    return e.code === 'F5' || e.code === 'F11' || e.code === 'F12' || e.ctrlKey || e.metaKey;
  }
  function onKey(e) {
    var down = e.type === 'keydown';
    if (down) resumeAudio();
    if (browserKeeps(e)) return;
    var sym = symbolOf(e.code);
    if (!sym) return;
    e.preventDefault();
    if (down && e.repeat) return;  // the reader makes its own repeats, as on the desktop
    var unicode = e.key && e.key.length === 1 ? e.key.charCodeAt(0) : (sym < 128 ? sym : 0);
    Module['_webPushKey'](down ? 1 : 0, sym, unicode, modsOf(e));
  }

  // --- The pointer, in the canvas's own pixels whatever its size on the page.
  function position(e) {
    var c = Module['canvas'];
    var r = c.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * c.width / (r.width || 1));
    var y = Math.floor((e.clientY - r.top) * c.height / (r.height || 1));
    return [Math.max(0, Math.min(c.width - 1, x)), Math.max(0, Math.min(c.height - 1, y))];
  }
  var BUTTON = [1, 2, 3];
  function buttonsOf(e) {
    return (e.buttons & 1 ? 1 : 0) | (e.buttons & 4 ? 2 : 0) | (e.buttons & 2 ? 4 : 0);
  }
  function onMouse(e) {
    var p = position(e);
    if (e.type === 'mousemove') {
      Module['_webPushMouse'](0, 0, p[0], p[1], buttonsOf(e));
      return;
    }
    var button = BUTTON[e.button];
    if (!button) return;
    if (e.type === 'mousedown') {
      resumeAudio();
      e.preventDefault();
    }
    Module['_webPushMouse'](e.type === 'mousedown' ? 1 : 2, button, p[0], p[1], 0);
  }
  function onWheel(e) {
    if (!e.deltaY) return;
    e.preventDefault();
    var p = position(e);
    var button = e.deltaY < 0 ? 4 : 5;
    Module['_webPushMouse'](1, button, p[0], p[1], 0);
    Module['_webPushMouse'](2, button, p[0], p[1], 0);
  }
  function preventDefault(e) { e.preventDefault(); }
  // Every listener of the module: [target, event, handler, options].
  function listeners() {
    var keys = Module['keyboardListeningElement'] || document;
    var c = Module['canvas'];
    return [[keys, 'keydown', onKey], [keys, 'keyup', onKey], [c, 'mousedown', onMouse], [c, 'mousemove', onMouse],
            [window, 'mouseup', onMouse], [c, 'wheel', onWheel, {passive: false}], [c, 'contextmenu', preventDefault]];
  }
  var listening = false;
  // Without a page (the unit tests under node) there is nothing to listen to or draw on.
  function hasPage() { return typeof document !== 'undefined' && !!Module['canvas']; }
  function listen() {
    tapAudio();
    if (listening || !hasPage()) return;
    listening = true;
    listeners().forEach(function (l) { l[0].addEventListener(l[1], l[2], l[3]); });
  }
  function closeAudio() {
    if (typeof SDL !== 'undefined' && SDL.audio) {
      try { _SDL_CloseAudio(); } catch (e) { /* already closed */ }
    }
  }
  function stop() {
    endLog();
    if (listening) listeners().forEach(function (l) { l[0].removeEventListener(l[1], l[2], l[3]); });
    listening = false;
    closeAudio();
    ABORT = true;  // every pending wake-up of the program now returns at once
  }

  // --- The picture.
  function setCanvasSize(w, h) {
    if (!hasPage()) return;
    var c = Module['canvas'];
    if (c.width !== w) c.width = w;
    if (c.height !== h) c.height = h;
    ctx = null;
    image = null;
  }
  function showPicture(ptr, w, h) {
    if (!hasPage()) return;
    if (!ctx) ctx = Module['canvas'].getContext('2d', {alpha: false});
    if (!image || image.width !== w || image.height !== h) image = ctx.createImageData(w, h);
    image.data.set(HEAPU8.subarray(ptr, ptr + w * h * 4));
    ctx.putImageData(image, 0, 0);
  }
  // Resumes the program from the page's event loop; its end (exit) is no error there.
  function resume(done) {
    if (ABORT) return;
    try {
      done();
    } catch (e) {
      if (!(e instanceof ExitStatus)) throw e;
    }
  }
  // Resumes once the browser has painted the picture just put on the canvas. A picture put while
  // the program runs inside an animation frame is painted at the end of that frame, so the
  // program goes on in the next one and draws there; a picture put outside a frame is painted by
  // the next one, and the program goes on in the one after. A hidden page paints no frames; the
  // reader then goes on at a slow pace.
  var inFrame = false;
  function afterPaint(done) {
    var called = false;
    var putInFrame = inFrame;
    function once(fromFrame) {
      if (called) return;
      called = true;
      inFrame = fromFrame;
      resume(done);
      inFrame = false;
    }
    requestAnimationFrame(function () {
      if (putInFrame) once(true);
      else requestAnimationFrame(function () { once(true); });
    });
    setTimeout(function () { once(false); }, 250);
  }
  var channel = null;
  var waiting = [];
  function soon(done) {
    if (!channel) {
      channel = new MessageChannel();
      channel.port1.onmessage = function () { var w = waiting.shift(); if (w) resume(w); };
    }
    waiting.push(done);
    channel.port2.postMessage(0);
  }
  function showCursor(shown) {
    if (hasPage()) Module['canvas'].style.cursor = shown ? '' : 'none';
  }

  // --- The debug log's new text, for a page that gives hooks.log: read a few times a second.
  var logTimer = null;
  var logRead = 0;
  function followLog(path) {
    function readNew() {
      var hooks = Module['quillwortHooks'] || {};
      if (typeof hooks['log'] !== 'function') return;
      var size;
      try { size = FS.stat(path).size; } catch (e) { return; }
      if (size < logRead) logRead = 0;  // set aside and begun again
      if (size === logRead) return;
      var bytes = new Uint8Array(size - logRead);
      var stream = FS.open(path, 'r');
      try { FS.read(stream, bytes, 0, bytes.length, logRead); } finally { FS.close(stream); }
      logRead = size;
      hook('log', UTF8ArrayToString(bytes, 0, bytes.length));
    }
    if (logTimer === null) logTimer = setInterval(readNew, 200);
    return readNew;
  }
  var flushLog = function () {};
  function endLog() {
    flushLog();
    if (logTimer !== null) clearInterval(logTimer);
    logTimer = null;
  }

  // --- A document beside the magazine (an EXE: link's file that its archive lacks): fetched from
  // the magazine's own folder on its server, never from anywhere else, into `path`.
  function fetchBeside(name, path, done) {
    var magazine = new URLSearchParams(location.search).get('magazine') || 'data.rs';
    var base, url;
    try {
      base = new URL(magazine, location.href);
      url = new URL(name, base);
    } catch (e) {
      done(false);
      return;
    }
    var folder = base.href.substring(0, base.href.lastIndexOf('/') + 1);
    var plain = /^[A-Za-z0-9._ -]+(\/[A-Za-z0-9._ -]+)*$/.test(name) && !/(^|\/)\.\.?(\/|$)/.test(name);
    if (!plain || (base.protocol !== 'http:' && base.protocol !== 'https:') || url.href.indexOf(folder) !== 0) {
      done(false);
      return;
    }
    fetch(url.href).then(function (r) {
      if (!r.ok) throw new Error(r.status);
      return r.arrayBuffer();
    }).then(function (bytes) {
      FS.writeFile(path, new Uint8Array(bytes));
      done(true);
    }).catch(function () { done(false); });
  }

  // --- Storage: what the reader writes in its folder goes to IndexedDB, except the magazine
  // itself (data.rs), the debug log and the temporary files, which stay in memory.
  var stateFolder = null;
  function persisted(path) {
    var rel = path.substr(stateFolder.length + 1);
    return rel !== 'data.rs' && rel !== 'debug.log' && rel.indexOf('debug.log.') !== 0 &&
        rel.indexOf('.quillwort-tmp-') !== 0 && !/\.part[0-9]+_[0-9]+$/.test(rel);
  }
  function keepOnlyPersisted() {
    var local = IDBFS.getLocalSet;
    IDBFS.getLocalSet = function (mount, callback) {
      local(mount, function (error, set) {
        if (set && stateFolder && mount.mountpoint === stateFolder) {
          Object.keys(set.entries).forEach(function (p) { if (!persisted(p)) delete set.entries[p]; });
        }
        callback(error, set);
      });
    };
  }
  function mountState(folder, done) {
    try {
      FS.mkdirTree(folder);
      keepOnlyPersisted();
      stateFolder = folder;
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      err('quillwort: no persistent storage: ' + e);
      done(false);
      return;
    }
    FS.syncfs(true, function (error) {
      if (error) err('quillwort: the storage could not be read: ' + error);
      done(!error);
    });
  }
  var saving = false;
  var again = false;
  function saveState() {
    if (!stateFolder) return;
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) err('quillwort: the storage could not be written: ' + error);
      if (again) { again = false; saveState(); }
    });
  }

  // --- Audio: the level of what went to the output in the last second, and the start on a
  // gesture (browsers keep audio suspended until then).
  var blocks = [];
  var tapped = false;
  function tapAudio() {
    if (tapped || typeof SDL === 'undefined' || !SDL.fillWebAudioBufferFromHeap) return;
    tapped = true;
    var fill = SDL.fillWebAudioBufferFromHeap;
    SDL.fillWebAudioBufferFromHeap = function (ptr, samplesPerChannel, buffer) {
      var n = samplesPerChannel * SDL.audio.channels;
      var sum = 0;
      if (SDL.audio.format === 0x8010) {
        for (var i = 0, p = ptr >> 1; i < n; ++i) { var v = HEAP16[p + i] / 32768; sum += v * v; }
      } else if (SDL.audio.format === 0x0008) {
        for (var j = 0; j < n; ++j) { var u = (HEAPU8[ptr + j] - 128) / 128; sum += u * u; }
      }
      blocks.push({t: performance.now(), sum: sum, n: n});
      return fill(ptr, samplesPerChannel, buffer);
    };
  }
  function audioLevel() {
    tapAudio();
    var since = performance.now() - 1000;
    while (blocks.length && blocks[0].t < since) blocks.shift();
    var sum = 0, n = 0;
    blocks.forEach(function (b) { sum += b.sum; n += b.n; });
    return n ? Math.sqrt(sum / n) : 0;
  }
  function resumeAudio() {
    tapAudio();
    if (typeof SDL !== 'undefined' && SDL.audioContext && SDL.audioContext.state === 'suspended') {
      SDL.audioContext.resume();
    }
  }

  return {
    hook: hook, hasPage: hasPage, listen: listen, setCanvasSize: setCanvasSize, showPicture: showPicture,
    afterPaint: afterPaint, soon: soon, showCursor: showCursor, mountState: mountState,
    saveState: saveState, fetchBeside: fetchBeside, closeAudio: closeAudio, audioLevel: audioLevel,
    resumeAudio: resumeAudio, tapAudio: tapAudio, stop: stop, endLog: endLog,
    followLog: function (path) { flushLog = followLog(path); }
  };
})();

Module['quillwortAudioLevel'] = function () { return Module['quillwortWeb'].audioLevel(); };
// Ends this reader for good, for a page that starts another one: no more pictures, sound or
// input; whatever it was waiting for never wakes it.
Module['quillwortStop'] = function () { Module['quillwortWeb'].stop(); };
Module['quillwortResumeAudio'] = function () { Module['quillwortWeb'].resumeAudio(); };

// The reader's end, by any exit: the sound stops and the page hears the status. (Timers of the
// runtime may still be pending, so its own onExit is not always called.)
(function () {
  var pageQuit = Module['quit'];
  var ended = false;
  Module['quit'] = function (status, toThrow) {
    // main returning into its first wait is no end: the program sleeps and goes on later.
    var sleeping = typeof Asyncify !== 'undefined' && Asyncify.currData;
    if (!ended && !sleeping) {
      ended = true;
      Module['quillwortWeb'].closeAudio();
      Module['quillwortWeb'].endLog();
      Module['quillwortWeb'].hook('exit', status);
    }
    if (pageQuit) return pageQuit(status, toThrow);
    throw toThrow;
  };
})();
