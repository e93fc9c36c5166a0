// Drives the browser build in headless Chromium as a phone would: the page served on 127.0.0.1, a
// touch screen, the tap that starts the game, the title through the level map and character
// selection to a battle, a touch drag steering the character, a screenshot, the frame rate in the
// battle, then a reload that must find the saved progress. Prints one result line per step and
// exits non-zero on the first failure.
//
//   node drive.js BUILD_DIR OUT_DIR
"use strict";
const http = require("http");
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const buildDir = path.resolve(process.argv[2] || "build-web");
const outDir = path.resolve(process.argv[3] || path.join(buildDir, "web-test"));
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const measureSeconds = Number(process.env.ZQV_WEB_MEASURE_SECONDS || 10);
fs.mkdirSync(outDir, { recursive: true });

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
function serve() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "") || "zqv.html";
    const file = path.join(buildDir, path.normalize(name));
    if (!file.startsWith(buildDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const started = Date.now();
function say(text) { console.log(`web test: [${((Date.now() - started) / 1000).toFixed(1)} s] ${text}`); }
function fail(text) { throw new Error(text); }
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function pick(object, dotted) {
  return dotted.split(".").reduce((o, k) => (o == null ? undefined : o[k]), object);
}

// What the page's game answers (WebBackend::answer), parsed; null before the game runs.
const queryOn = (page, what) => page.evaluate((w) => {
  if (!window.Module || !Module.calledRun || !Module.ccall) return null;
  return JSON.parse(Module.ccall("zqv_query", "string", ["string"], [w]));
}, what);

async function openPage(page, address) {
  await page.goto(address, { waitUntil: "load" });
  await page.waitForSelector("#tap", { visible: true, timeout: 120000 });
}

async function tapToStart(page) {
  const box = await (await page.$("#tap")).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

async function main() {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/zqv.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zqv-web-profile-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist",
           "--disable-background-timer-throttling", "--disable-renderer-backgrounding"],
  });
  const logs = [];
  try {
    const page = await browser.newPage();
    page.on("console", (m) => logs.push(m.text()));
    page.on("pageerror", (e) => logs.push("page error: " + e.message));
    // A phone held upright, a little narrower than the game: letterboxed.
    await page.setViewport({ width: 450, height: 800, deviceScaleFactor: Number(process.env.ZQV_WEB_DPR || 1), isMobile: true, hasTouch: true });
    const touch = await page.createCDPSession();

    const query = (what) => queryOn(page, what);
    const dump = () => query("dump");
    async function waitFor(what, test, seconds) {
      const until = Date.now() + seconds * 1000;
      let last;
      while (Date.now() < until) {
        last = await dump().catch(() => null);
        if (last && test(last)) return last;
        await sleep(100);
      }
      fail(`waited ${seconds} s for ${what}; the scene is ${last ? pick(last, "scene.class") : "not running"}`);
    }
    const waitScene = (name, seconds) =>
      waitFor(`the scene ${name}`, (d) => pick(d, "scene.class") === name && pick(d, "scene.inTransition") === false, seconds);

    // Design points (origin bottom-left) to page pixels through the canvas as laid out.
    async function toPage(x, y) {
      const r = await page.evaluate(() => { const b = document.getElementById("canvas").getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });
      return { x: r[0] + (x / 480) * r[2], y: r[1] + (1 - y / 800) * r[3] };
    }
    const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    async function touchAt(type, x, y) {
      const p = await toPage(x, y);
      await touch.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : point(p) });
    }
    async function tapAt(x, y) {
      await touchAt("touchStart", x, y);
      await sleep(60);
      await touchAt("touchEnd", x, y);
      await sleep(60);
    }
    async function tapWidget(name) {
      const until = Date.now() + 20000;
      for (;;) {
        const at = await query("widget " + name);
        if (at) { await tapAt(at.x, at.y); say(`tapped ${name}`); return; }
        if (Date.now() > until) fail(`no visible widget ${name} in ${pick(await dump(), "scene.class")}`);
        await sleep(100);
      }
    }

    async function openAndStart(label) {
      await openPage(page, url);
      if (label === "first visit") await page.screenshot({ path: path.join(outDir, "start.png") });
      const storage = await page.evaluate(() => Module.zqvStorageProblem || "");
      if (storage) fail("storage blocked in the test browser: " + storage);
      await tapToStart(page);
      say(`${label}: page loaded, "tap to start" tapped`);
      return waitScene("FirstScene", 60);
    }

    // 1. A fresh profile: the title, the opening story, the guided level map and character
    // selection, into the first-run tutorial's battle.
    const fresh = await openAndStart("first visit");
    say(`title up (first visit); saved settings: ${JSON.stringify(fresh.settings)}`);
    await tapWidget("Button_start");
    await waitScene("SeclectPassScene", 60);
    await waitFor("the guide pointing at level 1", (d) => pick(d, "menu.tutorial.taught") === "Button_pass1", 20);
    await tapWidget("Button_pass1");
    await tapWidget("Button_play");
    await waitScene("SeclectBearScene", 30);
    await waitFor("the play button", (d) => pick(d, "menu.playEnabled") === true, 10);
    await tapWidget("Button_play");
    let battle = await waitScene("GuideScene", 30);
    say(`in the tutorial battle: character ${pick(battle, "battle.bearIndex")}`);
    // A tap closes the opening dialogue; the guide's first panel teaches steering.
    await tapAt(240, 400);
    battle = await waitFor("the character in place", (d) => pick(d, "battle.mainRole.y") >= 250, 20);

    // 2. Steering with a touch drag: the character follows the finger's movement.
    const x0 = pick(battle, "battle.mainRole.x");
    await touchAt("touchStart", 240, 200);
    for (let i = 1; i <= 20; ++i) { await touchAt("touchMove", 240 - 6 * i, 200); await sleep(16); }
    await sleep(100);
    const moved = await dump();
    await touchAt("touchEnd", 120, 200);
    const x1 = pick(moved, "battle.mainRole.x");
    if (!(x1 < x0 - 60)) fail(`the drag did not steer: the character went from x ${x0} to ${x1}`);
    say(`steered by a drag: x ${x0} -> ${x1}`);

    // A battle of level 1 from the page's address (as a development start: past the tutorial),
    // for the frame rate, the background and Back.
    await openPage(page, url + "?level=1&character=1");
    await tapToStart(page);
    await waitScene("MainScene", 60);
    // Invincible (a testing aid): a death's revive offer or lose overlay would hold the battle
    // paused whatever Back does, and the finger below sweeps blindly.
    if ((await query("invincible on")) !== true) fail("the level-1 battle cannot be made invincible");
    for (let i = 0; i < 8 && pick(await dump(), "battle.script.dialogueLayer"); ++i) await tapAt(240, 400);
    battle = await waitFor("the character in place", (d) => pick(d, "battle.mainRole.y") >= 250, 20);
    say(`in the battle: level ${pick(battle, "battle.passIndex")}, character ${pick(battle, "battle.bearIndex")}`);

    // The frame rate of the battle going on, the finger sweeping to and fro meanwhile; the most
    // objects on the field at any one time.
    async function measure(label, seconds) {
      await query("perf");
      const metricsBefore = await page.metrics();
      const until = Date.now() + seconds * 1000;
      let most = 0, mostText = "";
      await touchAt("touchStart", 240, 200);
      for (let i = 0; Date.now() < until; ++i) {
        await touchAt("touchMove", 240 + 150 * Math.sin(i / 15), 200 + 60 * Math.cos(i / 23));
        await sleep(16);
        if (i % 30 === 0) {
          const lists = pick(await dump(), "battle.lists") || {};
          const lengths = Object.entries(lists).map(([k, v]) => [k, v && v.length != null ? v.length : 0]);
          const total = lengths.reduce((a, [, n]) => a + n, 0);
          if (total > most) { most = total; mostText = lengths.filter(([, n]) => n > 0).map(([k, n]) => `${k} ${n}`).join(", "); }
        }
      }
      await touchAt("touchEnd", 240, 200);
      const perf = await query("perf");
      const metricsAfter = await page.metrics();
      const fps = (perf.frames * 1000) / perf.wallMs, steps = (perf.steps * 1000) / perf.wallMs;
      const msPerFrame = perf.busyMs / Math.max(1, perf.frames);
      // All of the page's main thread (the game, the browser's own work for the page, and this
      // test's touches and questions), per display frame.
      const taskMsPerFrame = ((metricsAfter.TaskDuration - metricsBefore.TaskDuration) * 1000) / Math.max(1, perf.frames);
      say(`${label}: ${fps.toFixed(1)} display frames/s, ${steps.toFixed(1)} logic steps/s, the game's frame ` +
          `${msPerFrame.toFixed(2)} ms (worst ${perf.worstMs.toFixed(1)} ms), the page's main thread ${taskMsPerFrame.toFixed(2)} ms ` +
          `per frame over ${(perf.wallMs / 1000).toFixed(1)} s; most on the field at once: ${most} (${mostText})`);
      const result = { label, fps, steps, msPerFrame, taskMsPerFrame, perf, most, mostText };
      fs.writeFileSync(path.join(outDir, `perf-${label.replace(/\W+/g, "-")}.json`), JSON.stringify(result, null, 2));
      if (steps < 50) fail(`${label}: the logic ran at ${steps.toFixed(1)} steps/s (60 wanted)`);
      return result;
    }

    // 3. The frame rate.
    await measure("battle", measureSeconds);
    await page.screenshot({ path: path.join(outDir, "battle.png") });
    say(`screenshot ${path.join(outDir, "battle.png")}`);

    // 4. The page hidden (another app in front) pauses the battle; shown again it stays paused,
    // and Back (Escape) goes on with it.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    const syncsBefore = await page.evaluate(() => Module.zqvSyncs);
    await setHidden(true);
    await waitFor("the battle paused in the background", (d) => d.paused === true && pick(d, "flags.isInPause") === true, 5);
    await setHidden(false);
    const shownAt = pick(await dump(), "frame");
    await waitFor("frames going on after the page came back", (d) => d.frame >= shownAt + 30, 10);
    if ((await dump()).paused !== true) fail("the battle did not stay paused when the page came back");
    await page.keyboard.press("Escape");
    await waitFor("the battle going on after Back", (d) => d.paused === false, 10);
    await sleep(300);
    const syncsAfter = await page.evaluate(() => Module.zqvSyncs);
    if (!(syncsAfter > syncsBefore)) fail("hiding the page did not copy the saves to IndexedDB");
    say("hidden: paused and saved; shown: still paused; Escape: going on");
    // The browser's back gesture is Back as well, and the page stays.
    await page.evaluate(() => history.back());
    await waitFor("the battle paused by the back gesture", (d) => d.paused === true, 10);
    if (!/zqv\.html/.test(page.url())) fail(`the back gesture left the page (now at ${page.url()})`);
    await page.keyboard.press("Escape");
    await waitFor("the battle going on after Back", (d) => d.paused === false, 10);
    say("the back gesture: paused, still on the page");

    // 5. The saved progress survives a reload.
    const before = await dump();
    await waitFor("the last save copied to IndexedDB", () => true, 1);
    const syncs = await page.evaluate(() => Module.zqvSyncs);
    if (!(syncs > 0)) fail("no save was copied to IndexedDB");
    await sleep(1000);
    const after = await openAndStart("reload");
    const saved = JSON.stringify(before.settings), read = JSON.stringify(after.settings);
    if (saved !== read) fail(`the saved progress changed across the reload:\n  before ${saved}\n  after  ${read}`);
    if (JSON.stringify(fresh.settings) === read) fail("nothing the first visit saved differs from a fresh start");
    const changed = Object.keys(after.settings).filter((k) => JSON.stringify(after.settings[k]) !== JSON.stringify(fresh.settings[k]));
    say(`saved progress kept across the reload (${syncs} copies to IndexedDB; kept: ${changed.map((k) => k + "=" + after.settings[k]).join(", ")})`);
    await page.screenshot({ path: path.join(outDir, "reloaded.png") });

    // 6. A browser that keeps no site data: the page says so and the game plays on defaults.
    const blocked = await browser.newPage();
    blocked.on("console", (m) => logs.push(m.text()));
    await blocked.setViewport({ width: 450, height: 800, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    await blocked.evaluateOnNewDocument(() => {
      Object.defineProperty(window, "indexedDB", { get() { throw new DOMException("storage is blocked", "SecurityError"); } });
    });
    await openPage(blocked, url);
    const notice = await blocked.$eval("#notice", (n) => (getComputedStyle(n).display !== "none" ? n.textContent : ""));
    if (!/progress will not be kept/.test(notice)) fail(`storage blocked, yet the page does not say so (notice: "${notice}")`);
    await tapToStart(blocked);
    let onDefaults = null;
    for (const until = Date.now() + 30000; Date.now() < until && !onDefaults; await sleep(100)) {
      const d = await queryOn(blocked, "dump").catch(() => null);
      if (d && pick(d, "scene.class") === "FirstScene") onDefaults = d;
    }
    if (!onDefaults) fail("storage blocked: the title did not come up");
    if (JSON.stringify(onDefaults.settings) !== JSON.stringify(fresh.settings)) fail("storage blocked: not on defaults");
    await blocked.screenshot({ path: path.join(outDir, "storage-blocked.png") });
    await blocked.close();
    say(`storage blocked: the page says "${notice}" and the title plays on defaults`);

    // A busy battle for the benchmark (ZQV_WEB_BENCH holds the page's options, e.g.
    // "level=6&character=4&boss=6"): the frame rate after the fight has built up.
    if (process.env.ZQV_WEB_BENCH) {
      await openPage(page, url + "?" + process.env.ZQV_WEB_BENCH);
      await tapToStart(page);
      await waitScene("MainScene", 60);
      if ((await query("invincible on")) !== true) fail("the busy battle cannot be made invincible");
      await sleep(Number(process.env.ZQV_WEB_BENCH_SETTLE || 8) * 1000);
      await measure("busy battle " + process.env.ZQV_WEB_BENCH, Number(process.env.ZQV_WEB_BENCH_SECONDS || 20));
      await page.screenshot({ path: path.join(outDir, "busy.png") });
    }
    say("passed");
    if (process.env.ZQV_WEB_LOGS) console.log("web test: the page's messages:\n  " + logs.join("\n  "));
  } catch (e) {
    console.log("web test: FAILED: " + e.message);
    console.log("web test: the page's last messages:\n  " + logs.slice(-25).join("\n  "));
    process.exitCode = 1;
  } finally {
    await browser.close().catch(() => {});
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main();
