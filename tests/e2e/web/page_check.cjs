// The game as a web page in a headless chromium, played as a person would:
// the start-up question is the page's own box, and No clicked opens the
// game in the page's canvas; the title screen is pixel for pixel what the
// headless backend shows (title.ppm); Return held starts a round with the
// score and the time in the top corners and the water band below; Space held
// lifts the ship to the top; the page minimised shows "GAME PAUSED" alone, as
// the headless backend draws it (paused.ppm), and shown again play goes on;
// Escape ends the game and the page offers to play again, which asks the
// question anew. The sound runs from the first click or key. Throughout: no error or uncaught exception in the console,
// and nothing fetched but the page's own three files. A second run answers
// Yes with Return: the page goes full screen and shows the same title, a
// click on the picture starts the round, and Escape ends that game too.
// Usage: node page_check.cjs PAGE_DIR PICTURES_DIR SHIP_RGB SHIP_WIDTH [SHOTS_DIR]
//   PICTURES_DIR: title.ppm and paused.ppm (e2e_web_pictures)
//   SHIP_RGB: the ship's picture as raw RGB, SHIP_WIDTH pixels a row
'use strict';
const fs = require('fs');
const path = require('path');
const web = require('./page.cjs');

const [pageDir, picturesDir, shipFile, shipWidthText, shotsDir] = process.argv.slice(2);
const kTimeout = 20;  // seconds for anything the page should do
const kWidth = 640;
const kHeight = 400;

function fail(message) {
  throw new Error(message);
}

// A binary PPM as {width, height, rgb}.
function readPpm(file) {
  const bytes = fs.readFileSync(file);
  const header = bytes.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) fail(`${file} is no binary PPM`);
  return {width: +header[1], height: +header[2], rgb: bytes.subarray(header[0].length)};
}

const title = readPpm(path.join(picturesDir, 'title.ppm'));
const paused = readPpm(path.join(picturesDir, 'paused.ppm'));
// The ship's solid (not black) pixels: [x, y, r, g, b].
const ship = (() => {
  const rgb = fs.readFileSync(shipFile);
  const width = +shipWidthText;
  const solid = [];
  for (let i = 0; i < rgb.length / 3; ++i) {
    const [r, g, b] = rgb.subarray(3 * i, 3 * i + 3);
    if (r + g + b > 0) solid.push([i % width, Math.floor(i / width), r, g, b]);
  }
  return solid;
})();

const at = (shot, x, y) => {
  const i = 4 * (y * shot.width + x);
  return [shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]];
};
const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

// Pixels that differ from the reference picture; -1 for another size.
function differences(shot, reference) {
  if (shot.width !== reference.width || shot.height !== reference.height) return -1;
  let count = 0;
  for (let p = 0; p < reference.width * reference.height; ++p) {
    const r = reference.rgb.subarray(3 * p, 3 * p + 3);
    if (!same(r, [shot.rgba[4 * p], shot.rgba[4 * p + 1], shot.rgba[4 * p + 2]])) ++count;
  }
  return count;
}

// The top of the ship where its picture stands whole at x 40, or -1.
function shipY(shot) {
  for (let y = 0; y + 1 < kHeight; ++y) {
    if (ship.every(([sx, sy, r, g, b]) => y + sy < kHeight && same(at(shot, 40 + sx, y + sy), [r, g, b])))
      return y;
  }
  return -1;
}

// Play: the HUD's grey text in the top-left and top-right corners, the water
// band's colour in the bottom rows (under a flash it is lighter: at least
// most of the band is water-coloured once the flash has faded).
function playSeen(shot, why) {
  const grey = [200, 200, 200];
  let left = 0, right = 0, water = 0;
  for (let y = 0; y < 16; ++y) {
    for (let x = 0; x < 120; ++x) left += same(at(shot, x, y), grey);
    for (let x = kWidth - 200; x < kWidth; ++x) right += same(at(shot, x, y), grey);
  }
  for (let y = 352; y < kHeight; ++y)
    for (let x = 0; x < kWidth; ++x) water += same(at(shot, x, y), [20, 20, 70]);
  why.text = `HUD pixels ${left} left, ${right} right; water pixels ${water}`;
  return left > 30 && right > 30 && water > kWidth * 48 / 2;
}

// "GAME PAUSED" alone: the reference's white text, and one plain colour
// (the screen's clear colour, grey after a flash) everywhere else.
function pausedSeen(shot, why) {
  if (shot.width !== kWidth) return false;
  const background = at(shot, 0, 0);
  let wrong = 0;
  for (let p = 0; p < kWidth * kHeight; ++p) {
    const r = paused.rgb.subarray(3 * p, 3 * p + 3);
    const s = [shot.rgba[4 * p], shot.rgba[4 * p + 1], shot.rgba[4 * p + 2]];
    if (!same(s, r[0] === 255 ? [255, 255, 255] : background)) ++wrong;
  }
  why.text = `${wrong} pixels differ from "GAME PAUSED" on plain ${background}`;
  return wrong === 0;
}

async function shot(page, name) {
  if (shotsDir) await page.screenshot({path: path.join(shotsDir, name + '.png')});
}

async function visible(page, id) {
  return page.evaluate(id => !document.getElementById(id).hidden, id);
}

// Waits for the canvas to show what `check` accepts; the last pixels.
async function waitPicture(page, what, check) {
  let last = null;
  await web.waitFor(kTimeout, what, async why => {
    last = await web.canvasPixels(page);
    return check(last, why);
  });
  return last;
}

async function hold(page, key, milliseconds) {
  await page.keyboard.down(key);
  await new Promise(resolve => setTimeout(resolve, milliseconds));
  await page.keyboard.up(key);
}

async function question(page) {
  await web.waitFor(kTimeout, 'the start-up question', () => visible(page, 'question'));
  const box = await page.evaluate(() => ({
    title: document.getElementById('question-title').textContent,
    text: document.getElementById('question-text').textContent,
    buttons: [...document.querySelectorAll('#question-buttons button')].map(b => b.textContent),
    focused: document.activeElement.textContent,
  }));
  const expected = {title: 'Fullscreen / Windowed', text: 'Do you want to switch to full screen mode?',
                    buttons: ['Yes', 'No'], focused: 'Yes'};
  if (JSON.stringify(box) !== JSON.stringify(expected))
    fail(`the question is ${JSON.stringify(box)}, not ${JSON.stringify(expected)}`);
}

function titleSeen(shot, why) {
  const count = differences(shot, title);
  why.text = count < 0 ? `the canvas is ${shot.width}x${shot.height}` : `${count} pixels differ from the title`;
  return count === 0;
}

async function windowedRun(browser, url) {
  const page = await web.open(browser, url);
  await question(page);
  await shot(page, 'question');
  await page.click('#question-buttons button:nth-child(2)');
  if (await visible(page, 'question')) fail('the question stays after No');
  // The click was the first gesture: the sound runs from it.
  await web.waitFor(kTimeout, 'the sound running after the first click', () => page.evaluate(() =>
      Module.SDL2 !== undefined && Module.SDL2.audioContext.state === 'running'));
  await waitPicture(page, 'the title screen as the headless backend shows it', titleSeen);
  await shot(page, 'title');

  // Space held from before the round: the ship rises to the top and stays.
  await page.keyboard.down('Space');
  await hold(page, 'Enter', 150);
  await waitPicture(page, 'play', playSeen);
  const top = await waitPicture(page, 'the ship at the top with Space held', (s, why) => {
    const y = shipY(s);
    why.text = `the ship is at y ${y}`;
    return y === 0;
  });
  await page.keyboard.up('Space');
  if (!playSeen(top, {})) fail('no play with the ship at the top');
  await shot(page, 'play');

  const cdp = await page.createCDPSession();
  const {windowId} = await cdp.send('Browser.getWindowForTarget');
  await cdp.send('Browser.setWindowBounds', {windowId, bounds: {windowState: 'minimized'}});
  await waitPicture(page, '"GAME PAUSED" on the hidden page', pausedSeen);
  await cdp.send('Browser.setWindowBounds', {windowId, bounds: {windowState: 'normal'}});
  const resumed = await waitPicture(page, 'play after the page is shown again', playSeen);
  await waitPicture(page, 'play going on', (s, why) => {
    why.text = 'the picture stands still';
    return differences(s, {width: kWidth, height: kHeight, rgb: rgbOf(resumed)}) > 0;
  });
  await shot(page, 'resumed');

  await hold(page, 'Escape', 150);
  await web.waitFor(kTimeout, 'the page saying the game has ended', () => visible(page, 'ended'));
  await shot(page, 'ended');
  await page.click('#again');
  await question(page);
  return page;
}

function rgbOf(shot) {
  const rgb = Buffer.alloc(shot.width * shot.height * 3);
  for (let p = 0; p < shot.width * shot.height; ++p) shot.rgba.copy(rgb, 3 * p, 4 * p, 4 * p + 3);
  return rgb;
}

async function fullScreenRun(browser, url) {
  const page = await web.open(browser, url);
  await question(page);
  await page.keyboard.press('Enter');
  await web.waitFor(kTimeout, 'the sound running after the first key', () => page.evaluate(() =>
      Module.SDL2 !== undefined && Module.SDL2.audioContext.state === 'running'));
  await web.waitFor(kTimeout, 'the page full screen', () => page.evaluate(() =>
      document.fullscreenElement !== null && document.fullscreenElement.id === 'stage'));
  await waitPicture(page, 'the full screen title', titleSeen);
  await shot(page, 'fullscreen-title');
  // A click on the picture starts the round, as Return does.
  const box = await (await page.$('#canvas')).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, {delay: 100});
  await waitPicture(page, 'full screen play', playSeen);
  await hold(page, 'Escape', 150);
  await web.waitFor(kTimeout, 'the full screen game ended', () => visible(page, 'ended'));
  return page;
}

async function main() {
  const server = await web.serve(fs.realpathSync(pageDir));
  const browser = await web.launch();
  const origin = `http://127.0.0.1:${server.address().port}`;
  const pages = [];
  try {
    pages.push(await windowedRun(browser, origin + '/'));
    pages.push(await fullScreenRun(browser, origin + '/'));
  } finally {
    const errors = pages.flatMap(page => page.errors);
    const allowed = new Set(['/', '/rockhail.js', '/rockhail.wasm']);
    const strange = pages.flatMap(page => page.requests)
                        .filter(url => !url.startsWith(origin) || !allowed.has(new URL(url).pathname));
    await web.close(browser, server);
    if (errors.length) fail('the console:\n' + errors.join('\n'));
    if (strange.length) fail('fetched besides the page: ' + strange.join(' '));
  }
  console.log('web page: question asked and answered (No clicked, Return for Yes), sound running from ' +
              'the first gesture, title identical to the headless picture (windowed and full screen), ' +
              'Return (and a click) started play with HUD and water, Space lifted the ship to y 0, hidden page paused ' +
              '("GAME PAUSED" alone) and resumed, Escape ended the game (windowed and full screen) and ' +
              '"Play again" asked again; no console errors, only the page\'s files fetched');
}

main().catch(error => {
  console.error('FAIL: ' + error.message);
  process.exit(1);
});
