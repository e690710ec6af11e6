// The help file's topics as pages of the help panel: the contents, then one
// topic at a time. The file is the window's own help (an HTML file), loaded
// with the engine, so that opening help asks the network for nothing.

const $ = (id) => document.getElementById(id);
let topics = null;  // [{ title, section }], 0 the contents

function build(engine) {
  const html = new TextDecoder('utf-8').decode(engine.FS.readFile('/QUILLOR.HLP'));
  const doc = new DOMParser().parseFromString(html, 'text/html');
  topics = [];
  let current = null;
  const begin = (title) => {
    current = document.createElement('section');
    current.className = 'helptopic';
    topics.push({ title, section: current });
  };
  begin('Inhalt');
  for (const node of [...doc.body.childNodes]) {
    if (node.nodeName === 'H2' && node.querySelector('a[name^="topic"]')) begin(node.textContent.trim());
    current.appendChild(document.importNode(node, true));
  }
  // The file's own h1/h2 sit below the panel's heading.
  for (const { section } of topics) {
    for (const h of section.querySelectorAll('h1, h2, h3')) {
      const level = Math.min(6, Number(h.tagName[1]) + 1);
      const heading = document.createElement(`h${level}`);
      heading.append(...h.childNodes);
      h.replaceWith(heading);
    }
  }
  const nav = $('HelpTopics');
  const list = document.createElement('ol');
  topics.forEach((t, i) => {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = t.title;
    button.addEventListener('click', () => show(i));
    item.appendChild(button);
    list.appendChild(item);
  });
  nav.appendChild(list);
  $('HelpText').addEventListener('click', (e) => {
    const a = e.target.closest('a[href^="#"]');
    if (!a) return;
    e.preventDefault();
    const name = a.getAttribute('href').slice(1);
    const at = topics.findIndex((t) => t.section.querySelector(`a[name="${CSS.escape(name)}"]`));
    if (at >= 0) show(at, name);
  });
  $('HelpClose').addEventListener('click', () => {
    $('HelpPanel').hidden = true;
    $('Hilfe2').focus();
  });
  $('HelpPanel').addEventListener('keydown', (e) => {
    if (e.key === 'Escape') $('HelpClose').click();
  });
}

function show(index, anchor) {
  const text = $('HelpText');
  text.replaceChildren(topics[index].section);
  for (const [i, button] of [...$('HelpTopics').querySelectorAll('button')].entries()) {
    if (i === index) button.setAttribute('aria-current', 'page');
    else button.removeAttribute('aria-current');
  }
  $('HelpPanel').hidden = false;
  const target = anchor ? text.querySelector(`a[name="${CSS.escape(anchor)}"]`) : null;
  (target || text).scrollIntoView({ block: 'start' });
  text.focus({ preventScroll: true });
}

export function OpenHelp(engine) {
  if (!topics) build(engine);
  show(0);
}

// A topic by its number in the help file (1 to 9).
export function ShowHelpTopic(engine, number) {
  if (!topics) build(engine);
  show(Math.max(0, Math.min(number, topics.length - 1)));
}
