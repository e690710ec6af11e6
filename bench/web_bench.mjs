// The web page's figures, in Debian's headless Chromium (prints, passes or
// fails nothing): cold load to the first possible Start, degree 12 with 9,999
// characters from Start to the end message, how soon Stop and Neu take effect
// while a degree-12 search runs, the longest task on the page's thread, and the
// page's size as sent gzip-compressed.
//   node bench/web_bench.mjs [BUILD_DIR/web]   (tools/web --build first)
import { readdirSync, readFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const top = join(dirname(fileURLToPath(import.meta.url)), '..');
const { Serve, Launch, OpenPage } = await import(join(top, 'tests/web/harness.mjs'));
const folder = process.argv[2] || join(top, 'build/web');

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const fmt = (x) => x.toFixed(1);

// --- size ------------------------------------------------------------------
let raw = 0;
let sent = 0;
const rows = [];
for (const name of readdirSync(folder).sort()) {
  const bytes = readFileSync(join(folder, name));
  const gz = gzipSync(bytes, { level: 6 }).length;
  raw += bytes.length;
  sent += gz;
  rows.push(`  ${name.padEnd(22)} ${String(bytes.length).padStart(8)} ${String(gz).padStart(8)}`);
}
console.log('The page as sent (gzip level 6, as web servers compress), bytes:');
console.log(`  ${'file'.padEnd(22)} ${'size'.padStart(8)} ${'gzip'.padStart(8)}`);
console.log(rows.join('\n'));
console.log(`  ${'all'.padEnd(22)} ${String(raw).padStart(8)} ${String(sent).padStart(8)}`);

const { server, url } = await Serve(folder);

// --- cold load ------------------------------------------------------------------
// A fresh browser each time: its profile is new, so nothing is cached.
const loads = [];
for (let i = 0; i < 5; ++i) {
  const browser = await Launch();
  const page = await OpenPage(browser, url, { aboutBox: 'keep' });
  loads.push(await page.evaluate(() => performance.getEntriesByName('quillor-ready')[0].startTime));
  await browser.close();
}
console.log(`\nCold load to the first possible Start (engine compiled, texts in, controls live), 5 fresh browsers: `
  + `median ${fmt(median(loads))} ms, ${loads.map(fmt).join(', ')} ms`);

const browser = await Launch();
let page = await OpenPage(browser, url + '?grad=12&laenge=9999&seed=12345&gross=1');
console.log(`crossOriginIsolated: ${await page.evaluate(() => crossOriginIsolated)}, `
  + `SharedArrayBuffer: ${await page.evaluate(() => typeof SharedArrayBuffer)}`);

// --- degree 12, 9,999 characters ---------------------------------------------------
// Six runs in a row inside the page (Start once its button is back after the
// end message), the browser asked only now and then how far they are.
async function timedRuns(count) {
  await page.evaluate((n) => {
    window.benchRuns = [];
    const box = document.getElementById('MessageBox');
    const start = document.getElementById('Button1');
    const tasks = [];
    new PerformanceObserver((list) => tasks.push(...list.getEntries().map((e) => e.duration))).observe({ type: 'longtask' });
    (async () => {
      for (let i = 0; i < n; ++i) {
        while (start.disabled) await new Promise((r) => setTimeout(r, 5));
        const t0 = performance.now();
        await new Promise((resolve) => {
          new MutationObserver((_, o) => {
            if (!box.open) return;
            o.disconnect();
            const ms = performance.now() - t0;
            box.close();
            window.benchRuns.push({ ms, chars: document.getElementById('text').textContent.length, longest: Math.max(0, ...tasks) });
            resolve();
          }).observe(box, { attributes: true });
          start.click();
        });
      }
    })();
  }, count);
  await page.waitForFunction((n) => window.benchRuns.length === n, { timeout: 120000, polling: 500 }, count);
  return page.evaluate(() => window.benchRuns);
}
for (const cs of [true, false]) {
  page = await OpenPage(browser, url + `?grad=12&laenge=9999&seed=12345&gross=${cs ? 1 : 0}`);
  const [first, ...later] = await timedRuns(6);
  const ms = median(later.map((r) => r.ms));
  console.log(`\nDegree 12, length 9999, case ${cs ? 'on' : 'off'}, Start to the end message:`);
  console.log(`  first run (builds the index table): ${fmt(first.ms)} ms for ${first.chars} characters`);
  console.log(`  5 later runs: median ${fmt(ms)} ms (${later.map((r) => fmt(r.ms)).join(', ')}), `
    + `${Math.round(later[0].chars / (ms / 1000))} characters/s`);
  console.log(`  longest task on the page's thread (50 ms and more are reported): `
    + `${fmt(Math.max(...later.map((r) => r.longest), first.longest))} ms`);
}

// --- Stop and Neu while a degree-12 search runs ------------------------------------------
// Stop at a point of the run drawn anew each time; how long until the run holds
// ("[angehalten]"), then Neu: how long until the new run has begun ("[läuft]",
// the text cleared).
const reactions = await page.evaluate(async () => {
  const stops = [];
  const news = [];
  const title = document.querySelector('title');
  const until = (test) => new Promise((resolve) => {
    if (test()) { resolve(); return; }
    const o = new MutationObserver(() => { if (test()) { o.disconnect(); resolve(); } });
    o.observe(title, { childList: true, characterData: true, subtree: true });
  });
  const box = document.getElementById('MessageBox');
  let seed = 1;
  for (let i = 0; i < 30; ++i) {
    seed = (seed * 69069 + 1) % 4294967296;
    const delay = 2 + (seed % 40);  // a degree-12 run of 9,999 characters takes some 50 ms
    if (i === 0) document.getElementById('Button1').click();
    await new Promise((r) => setTimeout(r, delay));
    if (box.open || document.title.endsWith('[beendet]')) {  // the run ended first: a new one
      if (box.open) box.close();
      while (document.getElementById('Button1').disabled) await new Promise((r) => setTimeout(r, 5));
      document.getElementById('Button1').click();
      continue;
    }
    const t0 = performance.now();
    document.getElementById('Button2').click();
    await until(() => document.title.endsWith('[angehalten]'));
    stops.push(performance.now() - t0);
    const t1 = performance.now();
    document.getElementById('Button1').click();  // Neu
    await until(() => document.title.endsWith('[läuft]'));
    news.push(performance.now() - t1);
  }
  return { stops, news };
});
const max = (xs) => Math.max(...xs);
if (reactions.stops.length === 0) {
  console.log('\nStop during a degree-12 run: every run ended before its Stop');
} else {
  console.log(`\nStop during a degree-12 run, ${reactions.stops.length} times: median ${fmt(median(reactions.stops))} ms, `
    + `longest ${fmt(max(reactions.stops))} ms`);
  console.log(`Neu while held, ${reactions.news.length} times: median ${fmt(median(reactions.news))} ms, longest ${fmt(max(reactions.news))} ms`);
}

// A worker's message there and back, the least a worker would add to every Stop.
const echo = await page.evaluate(async () => {
  const worker = new Worker(URL.createObjectURL(new Blob(['onmessage = (e) => postMessage(e.data);'])));
  const times = [];
  for (let i = 0; i < 50; ++i) {
    const t0 = performance.now();
    await new Promise((r) => { worker.onmessage = r; worker.postMessage(i); });
    times.push(performance.now() - t0);
  }
  worker.terminate();
  times.sort((a, b) => a - b);
  return times[25];
});
console.log(`A message to a worker and back: median ${echo.toFixed(3)} ms`);

await browser.close();
server.close();
