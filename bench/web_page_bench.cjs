// The web page's budgets, measured in a headless chromium (not a check: the
// figures depend on the machine and what else it runs):
// - the time from navigation to the title's first frame, RUNS times in fresh
//   browser contexts, with the start-up question answered (No) the moment it
//   shows: the time until it shows plus the time from the answer to the
//   title's first picture on the canvas; the median against 1.0 s;
// - the intervals between the pictures put on the canvas in play, over
//   SECONDS seconds: mean and standard deviation as the native game's
//   measurement reports them;
// - the processor time of all of chromium's processes over that stretch, a
//   frame.
// Usage: node web_page_bench.cjs PAGE_DIR [RUNS] [SECONDS]   (prints figures;
// the last line "page cpu per frame: X ms" is for the script that compares)
'use strict';
const fs = require('fs');
const path = require('path');
const web = require('../tests/e2e/web/page.cjs');

const [pageDir, runsText, secondsText] = process.argv.slice(2);
const runs = +(runsText || 9);
const seconds = +(secondsText || 10);

// Notes the time of every picture put on a canvas, and of the first one
// with the title's logo (non-black pixels in its row 40).
const kRecorder = () => {
  window.rhBench = {frames: [], title: 0, question: 0, answered: 0};
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(image, ...rest) {
    const now = performance.now();
    rhBench.frames.push(now);
    if (!rhBench.title && rhBench.answered && image.width === 640) {
      const row = image.data.subarray(40 * 640 * 4, 41 * 640 * 4);
      for (let i = 0; i < row.length; i += 4) {
        if (row[i] || row[i + 1] || row[i + 2]) {
          rhBench.title = now;
          break;
        }
      }
    }
    return put.call(this, image, ...rest);
  };
  new MutationObserver(() => {
    const box = document.getElementById('question');
    if (box && !box.hidden && !rhBench.question) rhBench.question = performance.now();
  }).observe(document, {subtree: true, childList: true, attributes: true});
};

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// CPU ticks (user + system) of a process and all its descendants.
function treeTicks(pid) {
  let ticks = 0;
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = +fields[1];
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push({pid: +entry, ticks: +fields[11] + +fields[12]});
  }
  const stack = [pid];
  const self = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const selfFields = self.slice(self.lastIndexOf(')') + 2).split(' ');
  ticks += +selfFields[11] + +selfFields[12];
  while (stack.length) {
    for (const child of children.get(stack.pop()) || []) {
      ticks += child.ticks;
      stack.push(child.pid);
    }
  }
  return ticks;
}

async function startUp(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 1000, height: 720});
  await page.evaluateOnNewDocument(kRecorder);
  await page.goto(url);
  await web.waitFor(20, 'the question', () => page.evaluate(() => rhBench.question > 0));
  await page.evaluate(() => {
    rhBench.answered = performance.now();
    document.querySelectorAll('#question-buttons button')[1].click();
  });
  await web.waitFor(20, 'the title', () => page.evaluate(() => rhBench.title > 0));
  const times = await page.evaluate(() => rhBench);
  return {context, page, question: times.question, title: times.title - times.answered};
}

async function main() {
  const dir = fs.realpathSync(pageDir);
  let download = 0;
  for (const name of ['index.html', 'rockhail.js', 'rockhail.wasm']) {
    const size = require('zlib').gzipSync(fs.readFileSync(path.join(dir, name)), {level: 9}).length;
    console.log(`download: ${name} ${size} bytes gzip -9`);
    download += size;
  }
  console.log(`download: ${download} bytes (${(download / 1024).toFixed(0)} KiB) in all, budget 1 MB: ` +
              (download <= 1000000 ? 'within' : 'OVER'));

  const server = await web.serve(dir);
  const browser = await web.launch();
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    const totals = [];
    for (let i = 0; i < runs; ++i) {
      const run = await startUp(browser, url);
      totals.push(run.question + run.title);
      console.log(`start ${i + 1}: question at ${run.question.toFixed(0)} ms, title ${run.title.toFixed(0)} ms ` +
                  `after the answer: ${(run.question + run.title).toFixed(0)} ms`);
      await run.context.close();
    }
    const middle = median(totals);
    console.log(`navigation to the title's first frame: median of ${runs} ${middle.toFixed(0)} ms ` +
                `(min ${Math.min(...totals).toFixed(0)}, max ${Math.max(...totals).toFixed(0)}), budget 1000 ms: ` +
                (middle <= 1000 ? 'within' : 'OVER'));

    // Play: Return starts a round; nothing held afterwards.
    const run = await startUp(browser, url);
    await run.page.keyboard.down('Enter');
    await new Promise(resolve => setTimeout(resolve, 150));
    await run.page.keyboard.up('Enter');
    await new Promise(resolve => setTimeout(resolve, 1000));  // settling after the start
    const pid = browser.process().pid;
    const hz = 100;  // the kernel's clock ticks a second (USER_HZ)
    const first = await run.page.evaluate(() => rhBench.frames.length);
    const before = treeTicks(pid);
    const start = process.hrtime.bigint();
    await new Promise(resolve => setTimeout(resolve, seconds * 1000));  // the stretch measured
    const after = treeTicks(pid);
    const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
    const frames = await run.page.evaluate(() => rhBench.frames);
    const stretch = frames.slice(first);
    const intervals = stretch.slice(1).map((t, i) => (t - stretch[i]) * 1000);  // microseconds
    const mean = intervals.reduce((a, b) => a + b, 0) / intervals.length;
    const sd = Math.sqrt(intervals.reduce((a, b) => a + b * b, 0) / intervals.length - mean * mean);
    const sorted = intervals.slice().sort((a, b) => a - b);
    console.log(`intervals in the page: ${intervals.length}, mean ${mean.toFixed(0)} us ` +
                `(${(1e6 / mean).toFixed(2)} a second), standard deviation ${sd.toFixed(0)} us`);
    console.log(`intervals in the page: min ${sorted[0].toFixed(0)}, median ${median(sorted).toFixed(0)}, ` +
                `99% ${sorted[Math.floor(sorted.length * 0.99)].toFixed(0)}, max ${sorted[sorted.length - 1].toFixed(0)} us`);
    const cpu = (after - before) / hz;
    console.log(`processor: ${(100 * cpu / elapsed).toFixed(1)}% of one core over ${elapsed.toFixed(1)} s ` +
                `(all of chromium's processes)`);
    console.log(`page cpu per frame: ${(1000 * cpu / stretch.length).toFixed(2)} ms`);
    await run.context.close();
  } finally {
    await web.close(browser, server);
  }
}

main().catch(error => {
  console.error('FAIL: ' + error.message);
  process.exit(1);
});
