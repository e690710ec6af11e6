// Own texts chosen in the page: read from the user's files, converted by the
// engine, and what it refused said in German as the window says it. The files
// never leave the browser.

export const MaxOwnTexts = 4;  // the counters have four rows

const Kind = { TooLarge: 1, Character: 2, LongLine: 3 };
const quoted = (s) => `„${s}“`;

function tooLarge(name, maxBytes) {
  return `${name} ist größer als ${maxBytes / (1 << 20)} MiB; so große Dateien nimmt Quillor nicht als Text.`;
}

function refusal(engine, kind, name) {
  const line = engine._web_refusal_line();
  const column = engine._web_refusal_column();
  switch (kind) {
    case Kind.Character: {
      const cp = engine._web_refusal_code_point() >>> 0;
      const number = `U+${cp.toString(16).toUpperCase().padStart(4, '0')}`;
      if (cp === 0x1A) {
        return `In ${name} steht in Zeile ${line}, Spalte ${column} das Steuerzeichen Strg+Z (${number}), das den `
          + 'Text dort beenden würde. Bitte entfernen Sie es aus dem Text.';
      }
      const shown = String.fromCodePoint(cp);
      const character = /\p{C}/u.test(shown) ? '' : `${quoted(shown)} `;
      return `In ${name} steht in Zeile ${line}, Spalte ${column} das Zeichen ${character}(${number}), das es in `
        + 'Windows-1252 nicht gibt. Bitte ersetzen Sie es im Text durch ein anderes.';
    }
    case Kind.LongLine:
      return `In ${name} ist Zeile ${line} länger als ${engine._web_own_max_line()} Zeichen; so lange Zeilen nimmt `
        + 'Quillor nicht als Text.';
    case Kind.TooLarge:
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
    const kind = engine.ccall('web_own_add', 'number', ['string', 'number', 'number'], [file.name, memory, bytes.length]);
    engine._free(memory);
    if (kind !== 0) return { problem: refusal(engine, kind, name) };
    const i = texts.length;
    const tooSmall = [];
    for (let degree = -1; degree <= 12; ++degree) tooSmall.push(engine._web_own_too_small(i, degree) !== 0);
    texts.push({ name: file.name, longest: engine._web_own_longest(i), tooSmall });
  }
  if (!engine._web_own_use()) {
    return { problem: `Quillor kann die Texte nicht bereithalten (${engine.UTF8ToString(engine._web_last_error())}).` };
  }
  return { texts };
}

// Why no run of this degree can be made from these texts, in German; empty when
// it can, and for degrees 0 and 1, which read no text.
export function TooSmallMessage(texts, degree) {
  if (degree < -1 || degree > 12) return '';
  const said = [];
  let anyText = false;  // a smaller degree can help a text that is not empty
  for (const t of texts) {
    if (!t.tooSmall[degree + 1]) continue;
    const name = quoted(t.name);
    if (t.longest === 0) {
      said.push(`${name} enthält keinen Text.`);
      continue;
    }
    anyText = true;
    if (degree >= 0 && t.longest <= degree) {
      said.push(`In ${name} hat die längste Zeile ${t.longest} Zeichen; nötig ist eine Zeile mit mehr als ${degree} Zeichen.`);
    } else {
      said.push(`${name} reicht dafür nicht aus.`);
    }
  }
  if (said.length === 0) return '';
  const head = degree >= 2
    ? `Für den Approximationsgrad ${degree} reichen die eigenen Texte nicht aus.`
    : 'Die eigenen Texte reichen für einen Text nicht aus.';
  const advice = anyText && degree >= 2 ? 'Wählen Sie einen kleineren Grad oder andere Texte.' : 'Wählen Sie andere Texte.';
  return `${head}\n\n${said.join('\n')}\n\n${advice}`;
}
