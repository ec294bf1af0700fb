// The web page in a headless chromium, for its check and its bench: a static
// server of the page's folder on 127.0.0.1, the browser with a fresh profile,
// and what the page does: the console's errors, the uncaught exceptions, every
// request, and the canvas's pixels.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};

// Serves the files of `dir` on 127.0.0.1 at a free port; resolves to the server.
function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                             'Cache-Control': 'no-store'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rockhail-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--autoplay-policy=user-gesture-required'],
  });
  browser.profile = profile;
  return browser;
}

async function close(browser, server) {
  if (browser) await browser.close();
  if (browser) fs.rmSync(browser.profile, {recursive: true, force: true});
  if (server) server.close();
}

// Opens the page in a new tab of 1000 x 720, recording what it does.
async function open(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({width: 1000, height: 720});
  page.errors = [];
  page.requests = [];
  page.on('console', message => {
    if (message.type() === 'error') page.errors.push('console: ' + message.text());
  });
  page.on('pageerror', error => page.errors.push('uncaught: ' + error.message));
  page.on('request', request => page.requests.push(request.url()));
  await page.goto(url);
  return page;
}

// The canvas's pixels: {width, height, rgba (Buffer)}.
async function canvasPixels(page) {
  const shot = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    if (canvas.width === 0 || canvas.height === 0) return {width: 0, height: 0, data: ''};
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return {width: canvas.width, height: canvas.height, data: btoa(text)};
  });
  return {width: shot.width, height: shot.height, rgba: Buffer.from(shot.data, 'base64')};
}

// Resolves to the first value of `probe` that is not false/undefined, trying
// every 50 ms; rejects after `seconds` with the last reason `probe` gave
// through its `why` argument.
async function waitFor(seconds, what, probe) {
  const end = Date.now() + seconds * 1000;
  const why = {text: ''};
  for (;;) {
    const value = await probe(why);
    if (value !== false && value !== undefined) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}${why.text ? ': ' + why.text : ''}`);
    await new Promise(resolve => setTimeout(resolve, 50));
  }
}

module.exports = {serve, launch, close, open, canvasPixels, waitFor};
