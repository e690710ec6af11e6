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

export function SaveSettings(engine, s) {
  const ok = engine.ccall('web_settings_save', 'number',
    ['number', 'string', 'number', 'number', 'string', 'string', 'number', 'number', 'number'],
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
