// Plays the web build in headless chromium as a phone player would, through touch events only:
// loads the page in portrait, taps the tap-to-start overlay away, holds the finger and lifts it
// before crests (by the bot's rule, which the page reports), drags to change lane, checks that the
// ride moves, the sound runs and the air-time label shows, rides level 1 to the win and taps the
// claim, reloads the page and checks that the next level and the money were kept, then turns the
// phone to landscape. Screenshots and the measured figures go to the output folder.
//   node browser-test.cjs APP_DIR OUT_DIR    (APP_DIR holds vesk-ride.html; chromium at $VESK_CHROMIUM)
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { Chromium } = require('./Chromium.cjs');

const [appDir, outDir] = process.argv.slice(2);
if (!appDir || !outDir) {
  console.error('usage: node browser-test.cjs APP_DIR OUT_DIR');
  process.exit(2);
}
const chromium = process.env.VESK_CHROMIUM || '/usr/bin/chromium';

// Portrait and landscape phones at twice the CSS pixels: 720x1280 and 1280x720 canvases.
const PORTRAIT = { width: 360, height: 640, deviceScaleFactor: 2 };
const LANDSCAPE = { width: 640, height: 360, deviceScaleFactor: 2 };
// Game seconds a level may take before the test gives up on its win.
const LEVEL_LIMIT = 150;

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

// Serves the built page from APP_DIR on 127.0.0.1 at a free port; nothing outside APP_DIR.
function serve(root) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.resolve(base, '.' + rel);
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function fail(message) {
  throw new Error(message);
}

async function status(page) {
  const text = await page.evaluate("window.Module && Module.calledRun ? Module.ccall('vesk_page_status', 'string') : ''");
  return text ? JSON.parse(text) : null;
}

// Polls the game until `test(status)` holds; fails with `what` after `seconds` of real time.
async function waitFor(page, what, seconds, test) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await status(page);
    if (last && test(last)) return last;
    await sleep(50);
  }
  fail(`${what} did not happen within ${seconds} s; the game last said ${JSON.stringify(last)}`);
}

// One finger on the page's touch screen, in CSS pixels.
class Finger {
  constructor(page) {
    this.page = page;
    this.down = false;
  }
  async press(x, y) {
    this.x = x;
    this.y = y;
    await this.page.touch('touchStart', x, y);
    this.down = true;
  }
  async move(x, y) {
    this.x = x;
    this.y = y;
    await this.page.touch('touchMove', x, y);
  }
  async lift() {
    await this.page.touch('touchEnd');
    this.down = false;
  }
  async tap(x, y) {
    await this.press(x, y);
    await sleep(60);
    await this.lift();
  }
}

async function screenshot(page, name) {
  const file = path.join(outDir, name);
  await page.screenshot(file);
  console.log(`browser test: wrote ${file}`);
}

async function load(page, url, viewport) {
  const start = Date.now();
  await (url ? page.goto(url) : page.reload());
  const first = await waitFor(page, 'the first frame', 60, (s) => s.frame >= 1);
  const seconds = (Date.now() - start) / 1000;
  const canvas = await page.evaluate(`(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight, ratio: devicePixelRatio };
  })()`);
  const want = [viewport.width * viewport.deviceScaleFactor, viewport.height * viewport.deviceScaleFactor];
  if (canvas.width !== want[0] || canvas.height !== want[1] || canvas.cssWidth !== viewport.width || canvas.cssHeight !== viewport.height)
    fail(`the canvas is ${canvas.width}x${canvas.height} pixels over ${canvas.cssWidth}x${canvas.cssHeight} CSS pixels; ` +
         `a ${viewport.width}x${viewport.height} page at pixel ratio ${canvas.ratio} wants ${want[0]}x${want[1]} over the whole page`);
  const game = await waitFor(page, `the game drawing at ${want[0]}x${want[1]}`, 10, (s) => s.screen[0] === want[0] && s.screen[1] === want[1]);
  return { seconds, first, game };
}

// Rides the level under the finger by the bot's rule until the win window's button shows; notes
// the crests flown, the air-time label, a lane change and the frame time on the way.
async function rideToWin(page, finger, viewport) {
  const restX = viewport.width / 2;
  const restY = viewport.height * 0.75;
  const start = await waitFor(page, 'the run to start', 10, (s) => s.state === 'RunningState');
  const seen = { releasedOnCrest: 0, airLabel: null, laneFrom: start.lane, laneTo: start.lane, shot: false };
  let dragDone = false;
  const clock = { frames: 0, ms: 0 };
  let lastFrame = start.frame;
  let lastTime = Date.now();
  for (;;) {
    const s = await status(page);
    const now = Date.now();
    if (s.frame > lastFrame) {
      clock.frames += s.frame - lastFrame;
      clock.ms += now - lastTime;
      lastFrame = s.frame;
      lastTime = now;
    }
    if (s.gameTime - start.gameTime > LEVEL_LIMIT) fail(`level ${start.level} not won after ${LEVEL_LIMIT} game seconds: ${JSON.stringify(s)}`);
    if (s.state === 'LoseState') fail(`level ${start.level} was lost: ${JSON.stringify(s)}`);
    if (s.finishButton && s.state !== 'RunningState') {
      // The finger comes off the screen to tap the window's button.
      if (finger.down) await finger.lift();
      return { last: s, seen, frameMs: clock.ms / Math.max(clock.frames, 1), start };
    }
    if (s.airLabel && !seen.airLabel) seen.airLabel = s.airText;
    if (s.airLabel && !seen.shot) {
      seen.shot = true;
      await screenshot(page, 'portrait.png');
    }
    if (s.botWouldPress && !finger.down) {
      await finger.press(restX, restY);
    } else if (!s.botWouldPress && finger.down) {
      if (!s.inAir && s.state === 'RunningState') seen.releasedOnCrest++;
      await finger.lift();
    } else if (finger.down && !s.inAir && !dragDone && s.gameTime - start.gameTime > 4) {
      // One drag to the right, in steps a frame can see: the lane moves toward -z.
      for (let i = 1; i <= 8; i++) {
        await finger.move(restX + i * 8, restY);
        await sleep(20);
      }
      await finger.move(restX, restY);
      dragDone = true;
      const after = await status(page);
      seen.laneTo = after.lane;
    }
    await sleep(15);
  }
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(appDir);
  const url = `http://127.0.0.1:${server.address().port}/vesk-ride.html`;
  const page = await Chromium.launch(chromium, ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
                                               '--autoplay-policy=no-user-gesture-required']);
  const figures = {};
  try {
    await page.setViewport(PORTRAIT);

    const portrait = await load(page, url, PORTRAIT);
    figures.firstFrameSeconds = portrait.seconds;
    if (portrait.game.level !== 1) fail(`a fresh browser starts at level ${portrait.game.level}, not 1`);
    await waitFor(page, 'the level scene with its tap-to-start overlay', 30, (s) => s.scene.startsWith('Game') && s.state === '' && s.x !== undefined);

    const finger = new Finger(page);
    await finger.tap(PORTRAIT.width / 2, PORTRAIT.height / 2);
    const ride = await rideToWin(page, finger, PORTRAIT);
    const sound = await page.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
    if (sound !== 'running') fail(`the sound is not running after the first touch: its audio context is ${sound}`);
    if (ride.last.x - ride.start.x < 500) fail(`the ride moved only ${ride.last.x - ride.start.x} m along the track`);
    if (ride.seen.releasedOnCrest < 1) fail('the finger was never lifted before a crest');
    if (!ride.seen.airLabel) fail('the air-time label never showed');
    if (!(ride.seen.laneTo < ride.seen.laneFrom)) fail(`a drag to the right left the lane at ${ride.seen.laneTo} (from ${ride.seen.laneFrom})`);
    figures.levelFrameMs = ride.frameMs;
    figures.crestsFlown = ride.seen.releasedOnCrest;
    figures.airLabel = ride.seen.airLabel;
    console.log(`browser test: level ${ride.start.level} won after ${(ride.last.gameTime - ride.start.gameTime).toFixed(1)} game s; ` +
                `${ride.seen.releasedOnCrest} releases before crests; air-time label "${ride.seen.airLabel}"; lane ${ride.seen.laneFrom} -> ${ride.seen.laneTo}`);

    // The claim: a tap on the win window's button, in CSS pixels; tapped again, as a player
    // would, while the window is still opening and takes no tap.
    const syncsBefore = await page.evaluate('Module.veskSaveSyncs || 0');
    for (let s = ride.last, taps = 0; s.finishButton; s = await status(page)) {
      if (++taps > 10) fail(`ten taps on the claim button at ${s.finishButton} did not take`);
      await finger.tap(s.finishButton[0] / PORTRAIT.deviceScaleFactor, s.finishButton[1] / PORTRAIT.deviceScaleFactor);
      await sleep(1500);
    }
    const next = await waitFor(page, 'the next level after the claim', 60, (s) => s.level === 2 && s.state === '' && s.x !== undefined);
    for (let waited = 0; (await page.evaluate('Module.veskSaveSyncs || 0')) <= syncsBefore; waited += 50) {
      if (waited > 10000) fail('the save was not copied to IndexedDB within 10 s of the claim');
      await sleep(50);
    }
    await sleep(500);

    const reloaded = await load(page, null, PORTRAIT);
    const kept = await waitFor(page, 'the level scene after the reload', 30, (s) => s.scene.startsWith('Game') && s.money !== undefined);
    // The rider may pick up coins before the tap-to-start, so the money may only have grown.
    if (!(next.money > ride.last.money)) fail(`the claim paid nothing: money ${ride.last.money} before it, ${next.money} after`);
    if (kept.level !== 2 || !(kept.money >= next.money))
      fail(`after the reload the game is at level ${kept.level} with ${kept.money} money; it was at level 2 with ${next.money}`);
    console.log(`browser test: after the reload level ${kept.level} and ${kept.money} money were kept`);
    figures.reloadFirstFrameSeconds = reloaded.seconds;

    // Landscape: the same page turned; the canvas follows the new size.
    await page.setViewport(LANDSCAPE);
    await waitFor(page, 'the game drawing at 1280x720 after turning', 10, (s) => s.screen[0] === 1280 && s.screen[1] === 720);
    await waitFor(page, 'the level scene in landscape', 30, (s) => s.scene.startsWith('Game') && s.x !== undefined);
    await finger.tap(LANDSCAPE.width / 2, LANDSCAPE.height / 2);
    await waitFor(page, 'the run to start in landscape', 10, (s) => s.state === 'RunningState');
    await finger.press(LANDSCAPE.width / 2, LANDSCAPE.height * 0.75);
    await sleep(4000);
    await screenshot(page, 'landscape.png');
    await finger.lift();
    if (page.problems.length) fail(`the page reported errors: ${page.problems.join(' | ')}`);
  } finally {
    await page.close();
    server.close();
  }
  const wasm = fs.statSync(path.join(appDir, 'vesk-ride.wasm')).size;
  console.log(`browser test: passed; wasm ${(wasm / 1048576).toFixed(2)} MiB, first frame after ${figures.firstFrameSeconds.toFixed(2)} s ` +
              `(${figures.reloadFirstFrameSeconds.toFixed(2)} s on reload), level frame ${figures.levelFrameMs.toFixed(1)} ms`);
}

main().catch((e) => {
  console.error(`browser test: FAILED: ${e.message}`);
  process.exit(1);
});
