// The web edition's page: fetches a magazine (or takes one from the disk), starts the compiled
// reader on it in the canvas, and turns what the reader asks of its platform (downloads, documents,
// the caption, its end) into what a browser offers. window.quillwort is what scripted runs read.
'use strict';

(() => {
  const WIDTH = 640;
  const HEIGHT = 480;
  const DEFAULT_MAGAZINE = 'data.rs';
  const MAGAZINE_PATH = '/magazine/data.rs';
  const SCRIPT_PATH = '/magazine/input.txt';
  const KEY_LIMIT = 80;
  const LOG_TAIL_LINES = 14;

  // The archive is a run of entries, each a 270-byte header (a 32-bit magic number, the name,
  // the stored and the decoded size, the packed flag) followed by its stored bytes.
  const ARCHIVE_MAGIC = 0x666;
  const HEADER_BYTES = 270;
  const STORED_SIZE_AT = 261;

  // What may open in a tab of its own: types a browser shows and never runs.
  const VIEWABLE_TYPES = {
    txt: 'text/plain', text: 'text/plain', nfo: 'text/plain', diz: 'text/plain', log: 'text/plain',
    png: 'image/png', jpg: 'image/jpeg', jpeg: 'image/jpeg', gif: 'image/gif', bmp: 'image/bmp',
    webp: 'image/webp',
  };

  // Keys a browser would act on (scrolling, finding, focus moves) that the reader uses itself.
  const READER_KEYS = new Set([
    'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End',
    ' ', 'Enter', 'Tab', 'Backspace', 'Escape', 'F1', '/', "'",
  ]);
  // Keys left to the browser entirely: the reader never sees them, so it cannot swallow them.
  const BROWSER_KEYS = new Set(['F5', 'F11', 'F12']);

  const $ = (id) => document.getElementById(id);
  const ui = {
    name: $('name'), progress: $('progress'), state: $('state'), open: $('open'), file: $('file'),
    fullscreen: $('fullscreen'), stage: $('stage'), notice: $('notice'), noticeTitle: $('notice-title'),
    noticeText: $('notice-text'), noticeLog: $('notice-log'), again: $('again'), close: $('close'), drop: $('drop'),
  };

  let current = null;  // the running reader: {module, canvas, bytes, key, script, lastError}

  // ----- window.quillwort: what tests and figures read -----

  const shots = {};
  const quillwort = {
    shots,
    status: null,
    get log() { return readLog(current); },
    audioLevel() {
      const m = current && current.module;
      if (!m || typeof m.quillwortAudioLevel !== 'function') return 0;
      const level = Number(m.quillwortAudioLevel());
      return Number.isFinite(level) ? level : 0;
    },
  };
  Object.defineProperty(window, 'quillwort', { value: quillwort, enumerable: true });

  function readLog(run) {
    if (!run) return '';
    if (run.module && run.started) {
      try {
        run.logText = run.module.FS.readFile(run.logPath || 'debug.log', { encoding: 'utf8' });
      } catch (e) {
        // Not written yet, or the module is gone: the last text read (or the hook's) stands.
      }
    }
    return run.logText;
  }

  // ----- the picture: the largest whole factor that fits, in device pixels -----

  function fitScreen() {
    const ratio = window.devicePixelRatio || 1;
    const box = ui.stage.getBoundingClientRect();
    const factor = Math.max(1, Math.floor(Math.min(box.width * ratio / WIDTH, box.height * ratio / HEIGHT)));
    const root = document.documentElement.style;
    root.setProperty('--screen-width', `${WIDTH * factor / ratio}px`);
    root.setProperty('--screen-height', `${HEIGHT * factor / ratio}px`);
  }

  function watchFit() {
    window.addEventListener('resize', fitScreen);
    document.addEventListener('fullscreenchange', () => {
      ui.fullscreen.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
      fitScreen();
    });
    // A zoom changes the device-pixel ratio without always resizing the window.
    const watchRatio = () => {
      const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
      query.addEventListener('change', () => { fitScreen(); watchRatio(); }, { once: true });
    };
    watchRatio();
    fitScreen();
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (ui.stage.requestFullscreen) {
      ui.stage.requestFullscreen().catch((e) => setState(`Full screen was refused: ${e.message}`));
    }
    if (current) current.canvas.focus();
  }

  // ----- messages on the page -----

  function setState(text) { ui.state.textContent = text; }

  function showNotice(title, text, { fatal = false, log = '', again = false } = {}) {
    ui.notice.classList.toggle('fatal', fatal);
    ui.noticeTitle.textContent = title;
    ui.noticeText.textContent = text;
    ui.noticeLog.textContent = log;
    ui.noticeLog.hidden = !log;
    ui.again.hidden = !again;
    // A message about a file that was refused can be put away while a reader still runs.
    ui.close.hidden = !(current && current.module && !current.ended);
    ui.notice.hidden = false;
    if (again) ui.again.focus();
  }

  function hideNotice() { ui.notice.hidden = true; }

  function lastLines(text, count) {
    const lines = text.replace(/\s+$/, '').split('\n');
    return lines.slice(-count).join('\n');
  }

  // ----- the magazine: fetched with progress, or read from a file -----

  class LoadError extends Error {
    constructor(title, text) { super(text); this.title = title; }
  }

  async function fetchBytes(url, what, onProgress) {
    let response;
    try {
      response = await fetch(url);
    } catch (e) {
      throw new LoadError(`The ${what} could not be fetched`, `${url}\n${e.message}`);
    }
    if (!response.ok) {
      throw new LoadError(`The ${what} could not be loaded`,
        `${url}\nThe server answered ${response.status}${response.statusText ? ` ${response.statusText}` : ''}.`);
    }
    // A compressed transfer counts the compressed bytes, so the length is only a guide then.
    const encoded = (response.headers.get('Content-Encoding') || 'identity') !== 'identity';
    const expected = encoded ? 0 : Number(response.headers.get('Content-Length')) || 0;
    const parts = [];
    let received = 0;
    try {
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        received += value.length;
        if (onProgress) onProgress(received, expected);
      }
    } catch (e) {
      throw new LoadError(`The ${what} was cut short`,
        `${url}\nThe download stopped after ${received} bytes: ${e.message}`);
    }
    if (expected && received < expected) {
      throw new LoadError(`The ${what} was cut short`,
        `${url}\nOnly ${received} of ${expected} bytes arrived.`);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const part of parts) { bytes.set(part, at); at += part.length; }
    return bytes;
  }

  // Null when the bytes are a whole archive; else why not, for the page to say.
  function archiveProblem(bytes) {
    if (bytes.length === 0) return 'The file is empty.';
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let offset = 0;
    let entries = 0;
    while (offset + HEADER_BYTES <= bytes.length) {
      if (view.getInt32(offset, true) !== ARCHIVE_MAGIC) {
        return entries === 0
          ? 'It is not a magazine archive (a data.rs made by quillwort-tool pack): it does not start as one.'
          : `The archive is broken: entry ${entries + 1} at byte ${offset} has no sound header.`;
      }
      const stored = view.getInt32(offset + STORED_SIZE_AT, true);
      if (stored < 0) return `The archive is broken: entry ${entries + 1} has a negative size.`;
      offset += HEADER_BYTES + stored;
      entries += 1;
    }
    if (offset > bytes.length) {
      return `The archive is cut short: it ends inside the data of entry ${entries} ` +
        `(${bytes.length} of at least ${offset} bytes).`;
    }
    if (offset < bytes.length) {
      return entries === 0
        ? 'It is not a magazine archive (a data.rs made by quillwort-tool pack): it is too short for one.'
        : `The archive is cut short: it ends inside the header of entry ${entries + 1}.`;
    }
    return null;
  }

  // The name of a magazine's own storage: its URL (or file name and size) in safe characters.
  function storageKey(source) {
    const safe = source.replace(/[^A-Za-z0-9._-]+/g, '_');
    if (safe.length <= KEY_LIMIT) return safe;
    // Two long names that share a beginning must not share storage.
    let hash = 0x811c9dc5;
    for (let i = 0; i < source.length; i += 1) {
      hash ^= source.charCodeAt(i);
      hash = Math.imul(hash, 0x01000193) >>> 0;
    }
    return `${safe.slice(0, KEY_LIMIT - 9)}-${hash.toString(16).padStart(8, '0')}`;
  }

  function showProgress(received, expected) {
    ui.progress.hidden = false;
    if (expected) {
      ui.progress.max = expected;
      ui.progress.value = received;
      setState(`Loading the magazine: ${Math.floor(100 * received / expected)}%`);
    } else {
      ui.progress.removeAttribute('value');
      setState(`Loading the magazine: ${Math.round(received / 1024)} KB`);
    }
  }

  // ----- what the reader asks of the page -----

  function baseName(name) {
    const parts = String(name).split(/[\\/]/);
    return parts[parts.length - 1] || 'file';
  }

  function extensionOf(name) {
    const dot = name.lastIndexOf('.');
    return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
  }

  function offerDownload(blob, name) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.rel = 'noopener';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function openInTab(blob) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.target = '_blank';
    link.rel = 'noopener noreferrer';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function readModuleFile(run, path) {
    try {
      return run.module.FS.readFile(path);
    } catch (e) {
      setState(`The reader's file ${path} could not be read.`);
      return null;
    }
  }

  function pngDataUrl(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return `data:image/png;base64,${btoa(binary)}`;
  }

  function makeHooks(run) {
    return {
      exit: (status) => ended(run, status),
      shot: (name, path) => {
        const bytes = readModuleFile(run, path);
        if (bytes) shots[name] = pngDataUrl(bytes);
      },
      download: (name, path) => {
        const bytes = readModuleFile(run, path);
        if (bytes) offerDownload(new Blob([bytes], { type: 'text/plain' }), baseName(name));
      },
      openDocument: (name, path) => {
        const bytes = readModuleFile(run, path);
        if (!bytes) return;
        const file = baseName(name);
        const type = VIEWABLE_TYPES[extensionOf(file)];
        // A blob shares the page's origin: anything a browser might run is only ever saved.
        if (type) openInTab(new Blob([bytes], { type }));
        else offerDownload(new Blob([bytes], { type: 'application/octet-stream' }), file);
      },
      title: (caption) => {
        const text = String(caption || '').trim();
        document.title = text || 'Quillwort';
        ui.name.textContent = text || 'Quillwort';
      },
      log: (text) => { run.logText += text; },
    };
  }

  function ended(run, status) {
    if (run !== current || run.ended) return;
    run.ended = true;
    quillwort.status = status;
    readLog(run);
    if (status === 0) {
      setState('The magazine has ended.');
      showNotice('The magazine has ended', 'Thank you for reading.', { again: true });
    } else if (status === 1) {
      setState('The reader stopped.');
      const message = run.lastError || 'The reader stopped with a fatal error.';
      showNotice('The reader stopped', message.trim(), { fatal: true, log: lastLines(run.logText, LOG_TAIL_LINES) });
    } else {
      setState(`The reader ended (status ${status}).`);
      const said = run.lastError ? `${run.lastError.trim()}\n` : '';
      showNotice('The reader has ended', `${said}It ended with status ${status}.`, { again: true });
    }
  }

  // ----- starting the reader -----

  function freshCanvas() {
    // A new element for each run: the old run's listeners and context go with the old one.
    const old = $('screen');
    const canvas = old.cloneNode(false);
    old.replaceWith(canvas);
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    return canvas;
  }

  function stopCurrent() {
    const run = current;
    current = null;
    if (!run || run.ended || !run.module) return;
    run.ended = true;
    if (typeof run.module.quillwortStop === 'function') {
      try { run.module.quillwortStop(); } catch (e) { /* it was ending anyway */ }
    }
  }

  async function startReader(bytes, key, script) {
    stopCurrent();
    hideNotice();
    quillwort.status = null;
    for (const name of Object.keys(shots)) delete shots[name];
    if (typeof window.createQuillwort !== 'function') {
      showNotice('The reader did not load', 'quillwort.js is missing or was blocked.', { fatal: true });
      return;
    }
    const canvas = freshCanvas();
    const run = { module: null, canvas, bytes, key, script, logText: '', lastError: '', started: false, ended: false };
    current = run;
    setState('Starting the reader…');
    let module;
    try {
      module = await window.createQuillwort({
        canvas,
        print: (line) => console.log(line),
        printErr: (line) => {
          console.warn(line);
          if (String(line).trim()) run.lastError = String(line);
        },
        locateFile: (path) => path,
        onAbort: (what) => {
          if (run !== current) return;
          run.ended = true;
          readLog(run);
          showNotice('The reader stopped unexpectedly', String(what || run.lastError || 'It aborted.'),
            { fatal: true, log: lastLines(run.logText, LOG_TAIL_LINES) });
        },
        quillwortHooks: makeHooks(run),
      });
    } catch (e) {
      if (run === current) showNotice('The reader did not start', String(e && e.message ? e.message : e), { fatal: true });
      return;
    }
    if (run !== current) return;
    run.module = module;
    module.FS.mkdirTree('/magazine');
    module.FS.writeFile(MAGAZINE_PATH, bytes);
    const args = ['--web-key', key];
    if (script !== null) {
      module.FS.writeFile(SCRIPT_PATH, script);
      args.push('--web-script', SCRIPT_PATH);
    }
    ui.progress.hidden = true;
    setState('');
    canvas.focus();
    run.started = true;
    try {
      // The reader yields to the browser while it runs and reports its end through the exit hook.
      module.callMain(args);
    } catch (e) {
      // emscripten ends main by throwing its ExitStatus; the exit hook has told the status.
      if (e && e.name === 'ExitStatus') {
        if (!run.ended) ended(run, e.status);
      } else if (!run.ended) {
        throw e;
      }
    }
  }

  async function readFromUrl(magazineUrl, scriptUrl) {
    let bytes;
    let script = null;
    try {
      if (scriptUrl) {
        setState('Loading the input script…');
        script = new TextDecoder().decode(await fetchBytes(scriptUrl, 'input script', null));
      }
      bytes = await fetchBytes(magazineUrl, 'magazine', showProgress);
    } catch (e) {
      ui.progress.hidden = true;
      setState('');
      if (e instanceof LoadError) showNotice(e.title, e.message, { fatal: true });
      else showNotice('The magazine could not be loaded', String(e), { fatal: true });
      return;
    }
    const problem = archiveProblem(bytes);
    if (problem) {
      ui.progress.hidden = true;
      setState('');
      showNotice('This is not a magazine the reader can open', `${magazineUrl}\n${problem}`, { fatal: true });
      return;
    }
    await startReader(bytes, storageKey(magazineUrl), script);
  }

  async function readFromFile(file) {
    if (!file) return;
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (e) {
      showNotice('The file could not be read', `${file.name}\n${e.message}`, { fatal: true });
      return;
    }
    const problem = archiveProblem(bytes);
    if (problem) {
      showNotice('This is not a magazine the reader can open', `${file.name}\n${problem}`, { fatal: true });
      return;
    }
    await startReader(bytes, storageKey(`file:${file.name}${file.size}`), null);
  }

  // ----- the page's own controls -----

  function watchInput() {
    let dragDepth = 0;
    window.addEventListener('dragenter', (e) => {
      e.preventDefault();
      dragDepth += 1;
      ui.drop.hidden = false;
    });
    window.addEventListener('dragleave', () => {
      dragDepth = Math.max(0, dragDepth - 1);
      if (dragDepth === 0) ui.drop.hidden = true;
    });
    window.addEventListener('dragover', (e) => e.preventDefault());
    window.addEventListener('drop', (e) => {
      e.preventDefault();
      dragDepth = 0;
      ui.drop.hidden = true;
      const file = e.dataTransfer && e.dataTransfer.files[0];
      if (file) readFromFile(file);
    });
    ui.open.addEventListener('click', () => ui.file.click());
    ui.file.addEventListener('change', () => {
      const file = ui.file.files[0];
      ui.file.value = '';
      readFromFile(file);
    });
    ui.fullscreen.addEventListener('click', toggleFullscreen);
    ui.close.addEventListener('click', () => {
      hideNotice();
      if (current) current.canvas.focus();
    });
    ui.again.addEventListener('click', () => {
      if (current) startReader(current.bytes, current.key, current.script);
    });

    // Runs before the reader's own listeners: the browser keeps its reload and full-screen keys,
    // and keys the reader uses do not also scroll or search the page.
    const onKey = (e) => {
      if (BROWSER_KEYS.has(e.key) || (e.ctrlKey || e.metaKey) && !e.altKey) {
        e.stopImmediatePropagation();
        return;
      }
      const onControl = e.target instanceof HTMLButtonElement || e.target instanceof HTMLInputElement;
      if (onControl || !current || current.ended) return;
      if (READER_KEYS.has(e.key)) e.preventDefault();
    };
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('keyup', onKey, true);

    // Browsers start sound only after a gesture on the page.
    const resumeAudio = () => {
      const m = current && current.module;
      if (m && typeof m.quillwortResumeAudio === 'function') m.quillwortResumeAudio();
    };
    window.addEventListener('keydown', resumeAudio, true);
    window.addEventListener('pointerdown', resumeAudio, true);
  }

  function main() {
    watchFit();
    watchInput();
    const params = new URLSearchParams(window.location.search);
    const magazine = new URL(params.get('magazine') || DEFAULT_MAGAZINE, window.location.href).href;
    const script = params.get('script');
    readFromUrl(magazine, script ? new URL(script, window.location.href).href : null);
  }

  main();
})();
