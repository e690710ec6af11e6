// The settings live in the browser's local storage as the text of the window's
// settings file, which the engine's settings layer reads and writes in the
// page's own file system: the same keys, defaults and rules as Quillor.ini.
// The file is Windows-1252 bytes; the storage keeps one character a byte.

const StorageKey = 'Quillor.ini';
const File = '/Quillor.ini';

export function LoadSettings(engine) {
  let stored = null;
  try { stored = localStorage.getItem(StorageKey); } catch { /* storage off: the defaults */ }
  if (stored !== null) engine.FS.writeFile(File, Uint8Array.from(stored, (c) => c.charCodeAt(0) & 0xFF));
  return JSON.parse(engine.UTF8ToString(engine._web_settings_load()));
}

// A call into the engine that returns at once, also while a run waits in an
// await (the settings are saved when the degree or Zeitlupe changes then). The
// runtime's ccall takes every call made at such a time for an asynchronous one:
// it would hand back a promise and take the run's own answer for it, and the
// page would never see the run end.
function callNow(engine, name, args) {
  const stack = engine.stackSave();
  try {
    return engine[`_${name}`](...args.map((a) => (typeof a === 'string' ? onStack(engine, a) : a)));
  } finally {
    engine.stackRestore(stack);
  }
}

function onStack(engine, text) {
  const bytes = new TextEncoder().encode(text);
  const at = engine.stackAlloc(bytes.length + 1);
  engine.HEAPU8.set(bytes, at);
  engine.HEAPU8[at + bytes.length] = 0;
  return at;
}

export function SaveSettings(engine, s) {
  const ok = callNow(engine, 'web_settings_save',
    [s.degree, s.maxLength, s.endWithPoint ? 1 : 0, s.caseSensitive ? 1 : 0, s.printTitle,
      s.font ? s.font.name : 'Arial', s.font ? s.font.color : 0, s.font ? s.font.size : 14, s.slowMotion]);
  if (!ok) return false;
  try {
    const bytes = engine.FS.readFile(File);
    let text = '';
    for (const b of bytes) text += String.fromCharCode(b);
    localStorage.setItem(StorageKey, text);
  } catch {
    return false;
  }
  return true;
}
