// The page: the window's controls and commands over the engine compiled to
// WebAssembly. What the text is, and when the run changes state, the engine
// decides; this module shows it and passes the user's commands on.
import createQuillorEngine from './quillor-engine.js';
import { PageHost } from './host.js';
import { ReadLink, LinkTo } from './link.js';
import { LoadSettings, SaveSettings } from './settings.js';
import { ChooseOwnTexts, TooSmallMessage, MaxOwnTexts } from './owntexts.js';
import { OpenHelp, ShowHelpTopic } from './help.js';

const $ = (id) => document.getElementById(id);
const el = {};
for (const id of ['caption', 'Button1', 'Button2', 'ComboBox1', 'Memo1', 'text', 'live', 'Label2', 'Panel1',
  'Gauge1', 'ContextShown', 'ContextText', 'GaugeBar', 'GaugeText', 'CounterRows', 'GroupBox3Title', 'Kopieren1', 'Drucken1', 'EigeneTexte1',
  'MitgelieferteTexte1', 'Optionen1', 'Zeitlupe1', 'Link1', 'LinkField', 'linkLine', 'Hilfe2', 'Info1',
  'OwnTextInput', 'notes', 'Edit1', 'Edit2', 'CaseSensFlag', 'EndWithPoint', 'BtnBottomDlg', 'MessageBox',
  'MessageTitle', 'MessageText', 'AboutBox', 'PrintHeader', 'PrintFooter', 'PrintText', 'HelpPanel', 'dropHint']) {
  el[id] = $(id);
}

const ui = {
  el,
  textNode: null,
  engine: null,
  host: null,
  runDepth: 0,        // StartGeneration calls under way: 0 or 1 (a restart returns at once)
  ownTexts: [],       // the own texts in use: { name }
  shownRun: null,     // what the link of the text shown needs
  printedTexts: [],   // the own texts a print's footer names
  font: null,         // the stored font keys, kept as they came
  openModals: new Set(),
  modalWaiters: [],

  degree() { return Number(el.ComboBox1.value); },
  zeitlupeValue() { return Number(el.Zeitlupe1.value); },

  setAccessKey(button, key) {
    button.accessKey = key.toLowerCase();
    if (key) button.setAttribute('aria-keyshortcuts', `Alt+${key.toUpperCase()}`);
    else button.removeAttribute('aria-keyshortcuts');
  },

  // The buttons that only the page has follow the engine's states.
  controlsChanged() {
    el.EigeneTexte1.disabled = this.runDepth > 0;
    el.MitgelieferteTexte1.disabled = this.runDepth > 0 || this.ownTexts.length === 0;
    el.Link1.disabled = !this.shownRun || el.Kopieren1.disabled;
  },

  runBegins() {
    const order = this.engine._web_order();
    this.shownRun = {
      degree: order,
      length: el.Edit2.value,
      seed: this.engine._web_run_seed() >>> 0,
      period: el.EndWithPoint.checked,
      caseSensitive: el.CaseSensFlag.checked,
      own: this.ownTexts.length > 0 && this.engine._web_reads_texts(order) !== 0,
    };
    this.printedTexts = this.shownRun.own ? this.ownTexts.map((t) => t.name) : [];
    el.linkLine.hidden = true;
  },

  showCounters(passes, hits) {
    const rows = el.CounterRows.rows;
    for (let i = 0; i < rows.length; ++i) {
      rows[i].cells[1].textContent = String(passes[i] ?? 0);
      rows[i].cells[2].textContent = String(hits[i] ?? 0);
    }
  },

  modalOpen() { return this.openModals.size > 0; },
  modalClosed() { return new Promise((resolve) => this.modalWaiters.push(resolve)); },

  // A modal box: the run, if any, waits until it is closed.
  showModal(dialog) {
    return new Promise((resolve) => {
      this.openModals.add(dialog);
      dialog.addEventListener('close', () => {
        this.openModals.delete(dialog);
        if (!this.modalOpen()) {
          const waiters = this.modalWaiters;
          this.modalWaiters = [];
          for (const wake of waiters) wake();
        }
        this.host?.kick();
        resolve();
      }, { once: true });
      dialog.showModal();
    });
  },

  messageBox(title, text) {
    el.MessageTitle.textContent = title;
    el.MessageText.textContent = text;
    return this.showModal(el.MessageBox);
  },

  errorBox(text) { return this.messageBox('Quillor 1.0', text); },
};

// --- the counters' rows: the shipped texts, or the own ones by name -----------
function showTextSet() {
  const own = ui.ownTexts.length > 0;
  const names = own ? ui.ownTexts.map((t) => t.name) : [1, 2, 3, 4].map((i) => `Basistext ${i}`);
  el.CounterRows.textContent = '';
  for (const name of names) {
    const row = el.CounterRows.insertRow();
    const head = document.createElement('th');
    head.scope = 'row';
    head.textContent = name;
    row.appendChild(head);
    for (const what of ['Durchläufe', 'Treffer']) {
      const cell = row.insertCell();
      cell.textContent = '0';
      cell.setAttribute('aria-label', `${name}, ${what}`);
    }
  }
  el.GroupBox3Title.textContent = own ? `Texteigenschaften – eigene Texte: ${names.join(', ')}` : 'Texteigenschaften';
  ui.controlsChanged();
}

// --- notes: what the page could not take, said briefly --------------------------
function note(text) {
  el.notes.hidden = false;
  el.notes.textContent = el.notes.textContent ? `${el.notes.textContent} ${text}` : text;
}

// --- settings -------------------------------------------------------------------
function saveSettings() {
  SaveSettings(ui.engine, {
    degree: ui.degree(),
    maxLength: el.Edit2.value,
    endWithPoint: el.EndWithPoint.checked,
    caseSensitive: el.CaseSensFlag.checked,
    printTitle: el.Edit1.value,
    font: ui.font,
    slowMotion: ui.zeitlupeValue(),
  });
}

function applySettings(s) {
  el.ComboBox1.value = String(s.degree);
  el.Edit2.value = s.maxLength;
  el.EndWithPoint.checked = s.endWithPoint;
  el.CaseSensFlag.checked = s.caseSensitive;
  el.Edit1.value = s.printTitle;
  showSlowMotion(s.slowMotion === 0 ? 0 : s.slowMotionPace);
  ui.font = { name: s.fontName, color: s.fontColor, size: s.fontSize };
  const style = el.text.style;
  if (s.fontName) style.fontFamily = `"${s.fontName.replace(/["\\]/g, '')}", "Liberation Sans", Arial, sans-serif`;
  if (s.fontPoints > 0) style.fontSize = `${s.fontPoints}pt`;
  else if (s.fontPixels > 0) style.fontSize = `${s.fontPixels}px`;
  if (s.fontCss) style.color = s.fontCss;
}

// Zeitlupe's pace; one of the file's own gets an item of its own, among the
// others by its speed.
function showSlowMotion(pace) {
  const items = [...el.Zeitlupe1.options];
  if (!items.some((o) => Number(o.value) === pace)) {
    const item = new Option(`${pace} Zeichen pro Sekunde`, String(pace));
    el.Zeitlupe1.insertBefore(item, items.find((o) => Number(o.value) > pace) || null);
  }
  el.Zeitlupe1.value = String(pace);
}

// --- commands -----------------------------------------------------------------
function degreeChanged() {
  const d = ui.degree();
  const searchOptions = ui.engine._web_reads_texts(d) !== 0;
  el.EndWithPoint.disabled = !searchOptions;
  el.CaseSensFlag.disabled = !searchOptions;
  ui.engine._web_paused_degree_rule();
  saveSettings();
  ui.host.kick();
}

// A degree that reads texts needs texts that can serve it.
async function textsServeTheDegree() {
  const state = ui.engine._web_run_state();
  if (state !== 0 && state !== 2) return true;  // Start does nothing then
  const problem = TooSmallMessage(ui.engine, ui.degree());
  if (!problem) return true;
  await ui.messageBox('Fehler', problem);
  return false;
}

async function start() {
  if (el.Button1.disabled) return;
  if (!(await textsServeTheDegree())) return;
  if (ui.runDepth > 0) {
    // Neu while paused: the held run ends and the one under way begins the next.
    ui.engine._web_start();
    ui.host.kick();
    return;
  }
  ++ui.runDepth;
  ui.controlsChanged();
  const installation = await ui.engine.ccall('web_start', 'number', [], [], { async: true });
  --ui.runDepth;
  ui.controlsChanged();
  ui.host.flush();
  if (installation !== 0) {
    await ui.messageBox('Fehler', ui.engine.UTF8ToString(ui.engine._web_installation_message(installation)));
    document.body.classList.add('broken');
    for (const b of document.querySelectorAll('button, select, input')) b.disabled = true;
  }
  if (ui.engine._web_dead_end()) {
    note(`Der Text endet hier: Die Analyseeinheit „${el.ContextText.textContent}“ kommt in den Texten nirgends mit einem Zeichen danach vor.`);
  } else {
    const circle = ui.engine.UTF8ToString(ui.engine._web_circle_message());
    if (circle) note(`Der Text endet hier: ${circle}`);
  }
}

function stopContinue() {
  if (el.Button2.disabled) return;
  ui.engine._web_stop_continue();
  ui.host.kick();
}

async function options() {
  el.Edit2.dataset.before = el.Edit2.value;
  await ui.showModal(el.BtnBottomDlg);
  saveSettings();
  ui.engine._web_options_closed();
}

function textShown() {
  return ui.textNode ? ui.textNode.data : '';
}

async function copyText() {
  if (el.Kopieren1.disabled) return;
  const selection = window.getSelection();
  let text = '';
  if (selection && selection.rangeCount > 0 && el.text.contains(selection.anchorNode) && !selection.isCollapsed) {
    text = selection.toString();
  } else {
    const range = document.createRange();
    range.selectNodeContents(el.text);
    selection.removeAllRanges();
    selection.addRange(range);
    text = textShown();
  }
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    document.execCommand('copy');
  }
}

// The German short date, as the window prints it: 21.12.26.
function germanDate(date) {
  return date.toLocaleDateString('de-DE', { day: '2-digit', month: '2-digit', year: '2-digit' });
}

function print() {
  if (el.Drucken1.disabled) return;
  el.PrintHeader.textContent = `AP${ui.engine._web_order()} - ${germanDate(new Date())} ${el.Edit1.value}`;
  el.PrintFooter.textContent = ui.printedTexts.length
    ? `Eigene Texte: ${ui.printedTexts.join(', ')}` : 'Generiert mit Quillor 1.0';
  el.PrintText.style.cssText = el.text.style.cssText;
  el.PrintText.textContent = textShown();
  window.print();
}

async function showLink() {
  if (!ui.shownRun) return;
  if (ui.shownRun.own) {
    note('Ein Text aus eigenen Texten lässt sich nicht verlinken: Die Texte bleiben auf diesem Rechner.');
    return;
  }
  // A stop in the middle of a search draws anew when the run goes on.
  if (ui.shownRun.held) {
    note('Dieser Text wurde angehalten; ein Link gäbe ihn so wieder, wie er ohne Anhalten entstanden wäre.');
    return;
  }
  const link = LinkTo(location.href, ui.shownRun);
  el.LinkField.value = link;
  el.linkLine.hidden = false;
  el.LinkField.focus();
  el.LinkField.select();
  try { await navigator.clipboard.writeText(link); } catch { /* the field shows it */ }
}

async function useOwnTexts(files) {
  if (ui.runDepth > 0) {
    await ui.messageBox('Fehler', 'Die Texte lassen sich nur wechseln, wenn kein Text entsteht oder angehalten ist.');
    return;
  }
  const result = await ChooseOwnTexts(ui.engine, files);
  if (result.problem) {
    await ui.messageBox('Fehler', `${result.problem}\n\nEs bleibt bei den bisherigen Texten.`);
    return;
  }
  ui.ownTexts = result.texts;
  showTextSet();
}

function shippedTexts() {
  if (ui.runDepth > 0 || ui.ownTexts.length === 0) return;
  ui.engine._web_shipped_texts();
  ui.ownTexts = [];
  showTextSet();
}

function wire() {
  el.Button1.addEventListener('click', start);
  el.Button2.addEventListener('click', stopContinue);
  el.ComboBox1.addEventListener('change', degreeChanged);
  el.Optionen1.addEventListener('click', options);
  el.Kopieren1.addEventListener('click', copyText);
  el.Drucken1.addEventListener('click', print);
  el.Link1.addEventListener('click', showLink);
  el.Zeitlupe1.addEventListener('change', () => { saveSettings(); ui.host.kick(); });
  el.Info1.addEventListener('click', () => ui.showModal(el.AboutBox));
  $('HelpInfo').addEventListener('click', () => ui.showModal(el.AboutBox));
  el.Hilfe2.addEventListener('click', () => OpenHelp(ui.engine));
  el.EigeneTexte1.addEventListener('click', () => { if (!el.EigeneTexte1.disabled) el.OwnTextInput.click(); });
  el.OwnTextInput.addEventListener('change', async () => {
    const files = [...el.OwnTextInput.files];
    el.OwnTextInput.value = '';
    if (files.length) await useOwnTexts(files);
  });
  el.MitgelieferteTexte1.addEventListener('click', shippedTexts);
  el.Edit1.addEventListener('input', () => ui.host.kick());
  el.Edit2.addEventListener('input', () => ui.host.kick());
  el.CaseSensFlag.addEventListener('change', () => ui.host.kick());
  el.EndWithPoint.addEventListener('change', () => ui.host.kick());

  // Own texts dropped anywhere on the page.
  document.addEventListener('dragover', (e) => {
    if ([...e.dataTransfer.types].includes('Files')) {
      e.preventDefault();
      document.body.classList.add('dropping');
    }
  });
  document.addEventListener('dragleave', (e) => {
    if (!e.relatedTarget) document.body.classList.remove('dropping');
  });
  document.addEventListener('drop', async (e) => {
    document.body.classList.remove('dropping');
    if (!e.dataTransfer.files.length) return;
    e.preventDefault();
    if (!el.EigeneTexte1.disabled) await useOwnTexts([...e.dataTransfer.files]);
  });

  document.addEventListener('keydown', (e) => {
    // Alt and a letter as in the window, whatever the browser's own modifier for
    // access keys is; an open dialog's own keys first.
    if (e.altKey && !e.ctrlKey && !e.metaKey && /^[a-zäöü]$/i.test(e.key)) {
      const scope = document.querySelector('dialog[open]') || document;
      const letter = e.key.toLowerCase();
      const control = [...scope.querySelectorAll('[accesskey]')].find((c) => c.accessKey === letter && !c.disabled
        && !c.closest('[hidden], dialog:not([open])') && (scope !== document || !c.closest('dialog')));
      if (control) {
        e.preventDefault();
        control.focus();
        if (control.tagName === 'BUTTON' || control.type === 'checkbox') control.click();
      }
      return;
    }
    if (e.key === 'F1') {
      e.preventDefault();
      if (e.shiftKey) ShowHelpTopic(ui.engine, 2);
      else OpenHelp(ui.engine);
      return;
    }
    // Start is the default button: Enter that no control takes is its.
    const target = e.target;
    const takes = target.closest?.('button, input, select, textarea, a, dialog, #HelpPanel');
    if (e.key === 'Enter' && !e.altKey && !e.ctrlKey && !e.shiftKey && !takes) {
      e.preventDefault();
      start();
    }
  });
  // Anything the user does may matter to a waiting run.
  document.addEventListener('pointerdown', () => ui.host.kick(), true);
}

// The degree list: no degree, then 0 to the engine's top degree.
function addDegrees(maxDegree) {
  for (let degree = 0; degree <= maxDegree; ++degree) el.ComboBox1.add(new Option(String(degree), String(degree)));
}

async function main() {
  const host = new PageHost(ui);
  ui.host = host;
  const engine = await createQuillorEngine({ page: host });
  ui.engine = engine;
  addDegrees(engine._web_max_degree());
  applySettings(LoadSettings(engine));
  showTextSet();

  const link = ReadLink(location.search, engine._web_max_degree());
  for (const problem of link.problems) note(problem);
  if (link.degree !== undefined) el.ComboBox1.value = String(link.degree);
  if (link.length !== undefined) el.Edit2.value = link.length;
  if (link.period !== undefined) el.EndWithPoint.checked = link.period;
  if (link.caseSensitive !== undefined) el.CaseSensFlag.checked = link.caseSensitive;

  wire();
  degreeChanged();
  const now = new Date();
  const msSinceMidnightUtc = ((now.getUTCHours() * 60 + now.getUTCMinutes()) * 60 + now.getUTCSeconds()) * 1000
    + now.getUTCMilliseconds();
  engine._web_form_show(link.seed !== undefined ? link.seed : msSinceMidnightUtc);
  el.Button1.focus();
  document.body.dataset.ready = '1';
  performance.mark('quillor-ready');  // Start can be pressed from here on
  // As in the window, the about box comes up once; a link that starts its run
  // goes straight to the text.
  if (link.start) start();
  else ui.showModal(el.AboutBox);
}

main();
