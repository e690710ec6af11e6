// The page's side of the engine's host (web/WebHost.cpp): it keeps what the
// engine shows and draws it into the page at each event turn, so that a run
// costs one DOM update a frame, not one a character. The turns themselves are
// awaits in which the browser handles input and paints.

const AnnounceInterval = 500;  // ms: the growing text is read out at most twice a second

// A macrotask that comes at once (a timeout of 0 waits 4 ms once nested).
function nextTask() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(0);
  });
}

export class PageHost {
  constructor(ui) {
    this.ui = ui;  // the page's elements and its state (main.js)
    this.pendingText = '';
    this.progressShown = null;
    this.counts = { passes: [], hits: [] };
    this.countsDirty = false;
    this.eventWaiters = [];
    this.unannounced = '';
    this.lastAnnounce = 0;
    this.announceTimer = 0;
    this.gaugeMaxValue = 0;
    this.gaugeValue = 0;
    this.turns = 0;
  }

  // --- what the engine calls ------------------------------------------------
  caption(text) {
    document.title = text;
    this.ui.el.caption.textContent = text;
  }

  controlCaption(name, caption) {
    const plain = caption.replace(/&(.)/, '$1');
    const key = /&(.)/.exec(caption);
    switch (name) {
      case 'Button1': case 'Button2':
        this.ui.el[name].textContent = plain;
        if (name === 'Button2' && plain === 'Weiter' && this.ui.shownRun) this.ui.shownRun.held = true;
        break;
      // The menu's captions carry the access keys; the page's buttons take them.
      case 'Start1': this.ui.setAccessKey(this.ui.el.Button1, key ? key[1] : ''); break;
      case 'Stop1': this.ui.setAccessKey(this.ui.el.Button2, key ? key[1] : ''); break;
    }
  }

  controlEnabled(name, enabled) {
    const el = this.ui.el;
    switch (name) {
      case 'Button1': case 'Button2': case 'ComboBox1': case 'Kopieren1': case 'Drucken1':
        el[name].disabled = !enabled;
        break;
      case 'Memo1':
        el.Memo1.setAttribute('aria-disabled', enabled ? 'false' : 'true');
        break;
    }
    this.ui.controlsChanged();
  }

  focusStop() { this.ui.el.Button2.focus(); }

  clearText() {
    this.pendingText = '';
    this.ui.el.text.textContent = '';
    this.ui.textNode = document.createTextNode('');
    this.ui.el.text.appendChild(this.ui.textNode);
    this.unannounced = '';
    this.ui.runBegins();
  }

  insertText(text) { this.pendingText += text; }
  degree() { return this.ui.degree(); }
  maxLengthText() { return this.ui.el.Edit2.value; }
  caseSensitive() { return this.ui.el.CaseSensFlag.checked; }
  endWithPoint() { return this.ui.el.EndWithPoint.checked; }
  zeitlupe() { return this.ui.zeitlupeValue(); }

  gaugeMax(maximum, refusal) {
    if (maximum < 0) {
      this.ui.errorBox(refusal);
      return false;
    }
    this.gaugeMaxValue = maximum;
    this.gaugeValue = Math.min(this.gaugeValue, maximum);
    this.drawGauge();
    return true;
  }

  fillGauge() {
    this.gaugeValue = this.gaugeMaxValue;
    this.drawGauge();
  }

  progress(count, context) {
    this.progressShown = { count, context };
    this.gaugeValue = Math.max(0, Math.min(count, this.gaugeMaxValue));
  }

  counters(passes, values) {
    this.counts[passes ? 'passes' : 'hits'] = values;
    this.countsDirty = true;
  }

  flush() {
    const ui = this.ui;
    if (this.pendingText) {
      ui.textNode.appendData(this.pendingText);
      this.unannounced += this.pendingText;
      this.pendingText = '';
      this.announce();
    }
    if (this.progressShown) {
      ui.el.Label2.textContent = String(this.progressShown.count);
      // Its blanks shown as ␣, as in the window; a screen reader gets the text itself.
      const context = this.progressShown.context;
      ui.el.ContextShown.textContent = context.replace(/[ \u00a0]/g, '\u2423');
      ui.el.ContextText.textContent = context;
      this.progressShown = null;
    }
    this.drawGauge();
    if (this.countsDirty) {
      ui.showCounters(this.counts.passes, this.counts.hits);
      this.countsDirty = false;
    }
  }

  // One turn of the event loop; a modal box holds the run until it is closed.
  async turn() {
    this.flush();
    ++this.turns;
    await nextTask();
    while (this.ui.modalOpen()) await this.ui.modalClosed();
  }

  // The pause: until the user does something.
  async waitForEvent() {
    this.flush();
    await new Promise((resolve) => this.eventWaiters.push(resolve));
    while (this.ui.modalOpen()) await this.ui.modalClosed();
  }

  // Zeitlupe's wait for a character's time, cut short by anything the user does.
  async sleep(ms) {
    this.flush();
    await new Promise((resolve) => {
      const timer = setTimeout(resolve, Math.max(0, ms));
      this.eventWaiters.push(() => { clearTimeout(timer); resolve(); });
    });
    while (this.ui.modalOpen()) await this.ui.modalClosed();
  }

  async endMessage(message) {
    this.flush();
    await this.ui.messageBox('Information', message);
  }

  // --- what the page calls ----------------------------------------------------
  // Something happened that a waiting run must see.
  kick() {
    const waiters = this.eventWaiters;
    this.eventWaiters = [];
    for (const wake of waiters) wake();
  }

  drawGauge() {
    const max = this.gaugeMaxValue;
    const percent = max === 0 ? 0 : Math.floor((this.gaugeValue * 100) / max);
    const g = this.ui.el.Gauge1;
    if (g.dataset.percent === String(percent)) return;
    g.dataset.percent = String(percent);
    g.setAttribute('aria-valuenow', String(percent));
    g.setAttribute('aria-valuetext', `${percent} %`);
    this.ui.el.GaugeBar.style.width = `${percent}%`;
    this.ui.el.GaugeText.textContent = `${percent}%`;
  }

  announce() {
    const now = performance.now();
    if (now - this.lastAnnounce >= AnnounceInterval) {
      this.announceNow();
    } else if (!this.announceTimer) {
      this.announceTimer = setTimeout(() => this.announceNow(), AnnounceInterval - (now - this.lastAnnounce));
    }
  }

  announceNow() {
    clearTimeout(this.announceTimer);
    this.announceTimer = 0;
    if (!this.unannounced) return;
    this.lastAnnounce = performance.now();
    this.ui.el.live.textContent = this.unannounced;
    this.unannounced = '';
  }
}
