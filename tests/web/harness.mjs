// What every web test needs: the built page served on 127.0.0.1, Debian's
// Chromium headless and fresh (its own profile, nothing of its own on the
// network), every request the page makes written down, and quillor-gen for the
// texts the page must equal.
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, existsSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';

export const Chromium = process.env.CHROMIUM || '/usr/bin/chromium';

const Types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml', '.data': 'application/octet-stream',
};

export function Serve(folder) {
  return new Promise((resolve) => {
    const server = createServer((req, res) => {
      const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
      let file = join(folder, path);
      if (existsSync(file) && statSync(file).isDirectory()) file = join(file, 'index.html');
      if (!existsSync(file)) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, { 'Content-Type': Types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
      res.end(readFileSync(file));
    });
    server.listen(0, '127.0.0.1', () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

export async function Launch() {
  const profile = mkdtempSync(join(tmpdir(), 'quillor-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--no-default-browser-check', `--user-data-dir=${profile}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: Chromium, headless: true, args, ignoreDefaultArgs: ['--headless=new'], protocolTimeout: 120000, pipe: true });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page of the browser whose every request is kept in `requests`.
export async function OpenPage(browser, url, { aboutBox = 'close' } = {}) {
  const page = await browser.newPage();
  page.requests = [];
  page.on('request', (r) => page.requests.push({ url: r.url(), at: Date.now() }));
  page.on('pageerror', (e) => { page.errors = [...(page.errors || []), e.message]; });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="1"]', { timeout: 30000 });
  if (aboutBox === 'close') await CloseDialog(page, 'AboutBox', { optional: true });
  return page;
}

export async function CloseDialog(page, id, { optional = false } = {}) {
  const open = await page.evaluate((d) => document.getElementById(d).open, id);
  if (!open) {
    if (optional) return;
    throw new Error(`dialog ${id} is not open`);
  }
  await page.evaluate((d) => document.getElementById(d).close(), id);
}

export async function WaitDialog(page, id, timeout = 60000) {
  await page.waitForFunction((d) => document.getElementById(d).open, { timeout }, id);
}

// The end message of a run: waits for it, closes it, and waits until the page
// has finished the run (the controls come back a few tasks after the box has
// closed, later still on a busy machine).
export async function WaitForEnd(page, timeout = 60000) {
  await WaitDialog(page, 'MessageBox', timeout);
  const message = await page.$eval('#MessageText', (e) => e.textContent);
  await page.$eval('#MessageOK', (b) => b.click());
  if (message !== 'Die Textgenerierung ist beendet.') throw new Error(`not the end message: ${message}`);
  await page.waitForFunction(() => !document.getElementById('Button1').disabled
    && !document.getElementById('EigeneTexte1').disabled, { timeout: 30000 })
    .catch(() => { throw new Error('the page does not come back from the run: Start or "Eigene Texte" stays off'); });
  return message;
}

export const TextShown = (page) => page.$eval('#text', (e) => e.textContent);
export const Caption = (page, id) => page.$eval(`#${id}`, (e) => e.textContent);
export const Enabled = (page, id) => page.$eval(`#${id}`, (e) => !e.disabled);

export function QuillorGen(args) {
  const gen = process.env.QUILLOR_GEN;
  const data = process.env.QUILLOR_DATA;
  const texts = args.includes('--own-texts') ? [] : ['--texts', data];
  const run = spawnSync(gen, [...texts, ...args], { encoding: 'utf8', maxBuffer: 1 << 26 });
  if (run.status !== 0) throw new Error(`quillor-gen ${args.join(' ')}: exit ${run.status}: ${run.stderr}`);
  return run.stdout.replace(/\n$/, '');
}

export function PageFolder() {
  const folder = process.env.QUILLOR_WEB;
  if (!folder || !existsSync(join(folder, 'index.html'))) throw new Error(`no built page in ${folder}`);
  return folder;
}
