// Own texts chosen in the page: read from the user's files, converted by the
// engine, and what it refused said in German as the window says it. The files
// never leave the browser.

export const MaxOwnTexts = 4;  // the counters have four rows

const quoted = (s) => `„${s}“`;
const hex = (n, digits) => n.toString(16).toUpperCase().padStart(digits, '0');

function tooLarge(name, maxBytes) {
  return `${name} ist größer als ${maxBytes / (1 << 20)} MiB; so große Dateien nimmt Quillor nicht als Text.`;
}

function refusal(engine, name) {
  const line = engine._web_refusal_line();
  const column = engine._web_refusal_column();
  const cp = engine._web_refusal_code_point() >>> 0;
  const at = `In ${name} steht in Zeile ${line}, Spalte ${column}`;
  switch (engine.UTF8ToString(engine._web_refusal_kind())) {
    case 'Character': {
      if (cp === 0x1A) {
        return `${at} das Steuerzeichen Strg+Z (U+${hex(cp, 4)}), das den Text dort beenden würde. Bitte entfernen `
          + 'Sie es aus dem Text.';
      }
      const shown = String.fromCodePoint(cp);
      const character = /\p{C}/u.test(shown) ? '' : `${quoted(shown)} `;
      return `${at} das Zeichen ${character}(U+${hex(cp, 4)}), das es in Windows-1252 nicht gibt. Bitte ersetzen Sie `
        + 'es im Text durch ein anderes.';
    }
    case 'Control':
      return `${at} das Steuerzeichen U+${hex(cp, 4)}, das in keinem Text steht. Ist die Datei vielleicht keine Textdatei?`;
    case 'NotUtf8':
      return `${at} das Byte 0x${hex(cp, 2)}, das nicht zu UTF-8 passt, obwohl der Text sonst in UTF-8 geschrieben `
        + 'ist. Bitte berichtigen Sie die Stelle im Text.';
    case 'NotUtf16':
      return `${at} ein unvollständiges UTF-16-Zeichen. Bitte berichtigen Sie die Stelle im Text.`;
    case 'TooLarge':
      return tooLarge(name, engine._web_own_max_bytes());
    default:
      return `${name} lässt sich nicht lesen (${engine.UTF8ToString(engine._web_last_error())}).`;
  }
}

// Reads one to four files: { texts } on success, { problem } in German otherwise.
export async function ChooseOwnTexts(engine, files) {
  if (files.length < 1 || files.length > MaxOwnTexts) {
    return { problem: `Quillor kann einen bis vier eigene Texte verwenden; gewählt waren ${files.length}.` };
  }
  const maxBytes = engine._web_own_max_bytes();
  engine._web_own_begin();
  const texts = [];
  for (const file of files) {
    const name = quoted(file.name);
    if (file.size > maxBytes) return { problem: tooLarge(name, maxBytes) };
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (e) {
      return { problem: `${name} lässt sich nicht lesen (${e.message}).` };
    }
    const memory = engine._malloc(Math.max(1, bytes.length));
    engine.HEAPU8.set(bytes, memory);
    const taken = engine.ccall('web_own_add', 'number', ['string', 'number', 'number'], [file.name, memory, bytes.length]);
    engine._free(memory);
    if (!taken) return { problem: refusal(engine, name) };
    if (engine._web_own_blank(texts.length)) return { problem: `${name} enthält keinen Text.` };
    texts.push({ name: file.name });
  }
  if (!engine._web_own_use()) {
    return { problem: `Quillor kann die Texte nicht bereithalten (${engine.UTF8ToString(engine._web_last_error())}).` };
  }
  return { texts };
}

// Why no run of this degree can be made from the own texts in use, in German;
// empty when it can. The engine says which texts fall short and by how much.
export function TooSmallMessage(engine, degree) {
  const answer = engine.UTF8ToString(engine._web_own_too_small(degree));
  if (!answer) return '';
  const { book, texts } = JSON.parse(answer);
  let anyText = false;  // a smaller degree can help a text that is not empty
  const said = texts.map((t) => {
    const name = quoted(t.name);
    if (t.kind === 'NoText') return `${name} enthält keinen Text.`;
    anyText = true;
    if (t.kind === 'TooFewWords') {
      return `In ${name} hat keine Zeile mehr als ${t.has} Wörter; nötig ist eine Zeile mit mehr als ${t.needs} Wörtern.`;
    }
    return `In ${name} hat die längste Zeile ${t.has} Zeichen; nötig ist eine Zeile mit mehr als ${t.needs} Zeichen.`;
  });
  const head = book
    ? `Für den Approximationsgrad ${degree} reichen die eigenen Texte nicht aus.`
    : 'Die eigenen Texte reichen für einen Text nicht aus.';
  const advice = anyText && book ? 'Wählen Sie einen kleineren Grad oder andere Texte.' : 'Wählen Sie andere Texte.';
  return `${head}\n\n${said.join('\n')}\n\n${advice}`;
}
