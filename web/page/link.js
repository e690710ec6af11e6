// The address that reproduces a text: ?grad=5&laenge=300&seed=7&punkt=0&gross=1&start=1,
// the keys of the settings file (Approximationsgrad, Textlaenge, MitPunkt,
// Grossbuchstaben) and quillor-gen's --seed. A parameter the page cannot take
// is left out with a short note; the page works on without it.

const Known = ['grad', 'laenge', 'seed', 'punkt', 'gross', 'start'];

function problem(name, value, what) {
  return `Der Link-Parameter „${name}=${value}“ bleibt unbeachtet: ${what}.`;
}

// maxDegree: the engine's top degree.
export function ReadLink(search, maxDegree) {
  const params = new URLSearchParams(search);
  const link = { problems: [] };
  const seen = new Set();
  for (const [name, value] of params) {
    if (!Known.includes(name)) {
      link.problems.push(`Der Link-Parameter „${name}“ ist unbekannt und bleibt unbeachtet.`);
      continue;
    }
    if (seen.has(name)) {
      link.problems.push(`Der Link-Parameter „${name}“ steht mehrmals da; es gilt der erste.`);
      continue;
    }
    seen.add(name);
    switch (name) {
      case 'grad':
        if (/^(-1|0|[1-9][0-9]?)$/.test(value) && Number(value) <= maxDegree) link.degree = Number(value);
        else link.problems.push(problem(name, value, `erwartet ist ein Grad von 0 bis ${maxDegree} (oder -1 für keinen)`));
        break;
      case 'laenge':
        // What the length field can hold: up to four characters.
        if (/^[0-9]{1,4}$/.test(value)) link.length = value;
        else link.problems.push(problem(name, value, 'erwartet ist eine Textlänge von 1 bis 4 Ziffern'));
        break;
      case 'seed':
        if (/^[0-9]{1,10}$/.test(value) && Number(value) <= 4294967295) link.seed = Number(value);
        else link.problems.push(problem(name, value, 'erwartet ist eine Zahl von 0 bis 4294967295'));
        break;
      case 'punkt': case 'gross': case 'start':
        if (value === '0' || value === '1') {
          const on = value === '1';
          if (name === 'punkt') link.period = on;
          else if (name === 'gross') link.caseSensitive = on;
          else link.start = on;
        } else {
          link.problems.push(problem(name, value, 'erwartet ist 0 oder 1'));
        }
        break;
    }
  }
  return link;
}

// The address of the run shown: this page with the run's parameters.
export function LinkTo(here, run) {
  const url = new URL(here);
  url.search = '';
  url.hash = '';
  const params = new URLSearchParams();
  params.set('grad', String(run.degree));
  params.set('laenge', run.length);
  params.set('seed', String(run.seed));
  params.set('punkt', run.period ? '1' : '0');
  params.set('gross', run.caseSensitive ? '1' : '0');
  params.set('start', '1');
  url.search = params.toString();
  return url.toString();
}
