// The browser check of the web build: the built page in headless Chromium, driven through the
// DevTools protocol on a pipe (no other package needed).
//   1. The page's walk (a scenario file of plain points) played on the page's manual clock
//      with synthesised pointer events; each `shot` is a screenshot of the page compared with
//      the headless build's frame of the same moment.
//   2. Settings survive a reload: a language chosen in the title's popup is there again.
//   3. Sound plays: the pack's sounds decode and start in Web Audio.
//   4. A touch screen's finger, Escape, the browser's back button, the page hidden and shown,
//      a shared picture downloaded, HTTP through fetch().
//   5. Without the manual clock, the page runs frames at the real time.
//   6. Every level plays: each level's scenario file run in the page's own WebAssembly.
// Prints one line per check and a closing count; exits 1 when any check failed.
//
// node page-check.mjs --page DIR --walk FILE --expected DIR --out DIR [--chromium PATH]
//                     [--levels a.scn,b.scn]
import {spawn} from "node:child_process";
import {existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {basename, join, resolve} from "node:path";
import {serve} from "./serve.mjs";

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
for (const need of ["page", "walk", "expected", "out"]) {
  if (!args[need]) {
    console.error(`page-check: --${need} is missing`);
    process.exit(2);
  }
}
const chromiumPath = args.chromium || "/usr/bin/chromium";
const levels = (args.levels || "").split(",").filter(Boolean);
mkdirSync(args.out, {recursive: true});

// Design points are 60 frames a second, as in the headless runs.
const kFrame = 1 / 60;
const kLoadTimeoutMs = 60000;

class Browser {
  constructor() {
    this.profile = mkdtempSync(join(tmpdir(), "pemblewick-chromium-"));
    this.child = spawn(chromiumPath, [
      "--headless=new", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
      "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--mute-audio",
      "--autoplay-policy=no-user-gesture-required", "--force-device-scale-factor=1",
      "--hide-scrollbars", "--force-color-profile=srgb", "--window-size=1024,768",
      `--user-data-dir=${this.profile}`, "about:blank",
    ], {stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"]});
    this.stderr = "";
    this.child.stdio[2].on("data", (d) => { this.stderr = (this.stderr + d).slice(-4000); });
    this.nextId = 0;
    this.waiting = new Map();
    this.listeners = [];
    let buffer = "";
    this.child.stdio[4].on("data", (chunk) => {
      buffer += chunk.toString("utf8");
      let end;
      while ((end = buffer.indexOf("\0")) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        if (message.id !== undefined && this.waiting.has(message.id)) {
          const {ok, fail, method} = this.waiting.get(message.id);
          this.waiting.delete(message.id);
          if (message.error) fail(new Error(`${method}: ${message.error.message}`));
          else ok(message.result);
        } else if (message.method) {
          for (const l of this.listeners) l(message);
        }
      }
    });
    this.exited = new Promise((ok) => this.child.once("exit", ok));
    this.child.once("exit", () => {
      for (const {fail} of this.waiting.values()) fail(new Error("chromium exited: " + this.stderr.slice(-500)));
      this.waiting.clear();
    });
  }
  send(method, params = {}, sessionId = undefined) {
    const id = ++this.nextId;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((ok, fail) => {
      this.waiting.set(id, {ok, fail, method});
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }
  async close() {
    try { await this.send("Browser.close"); } catch { /* already gone */ }
    await Promise.race([this.exited, new Promise((ok) => setTimeout(ok, 3000))]);
    if (this.child.exitCode === null) this.child.kill("SIGKILL");
    rmSync(this.profile, {recursive: true, force: true});
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.session = sessionId;
    this.console = [];
    browser.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === "Runtime.consoleAPICalled")
        this.console.push(m.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
      if (m.method === "Runtime.exceptionThrown")
        this.console.push("exception: " + (m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text));
    });
  }
  static async open(browser) {
    const {targetId} = await browser.send("Target.createTarget", {url: "about:blank"});
    const {sessionId} = await browser.send("Target.attachToTarget", {targetId, flatten: true});
    const page = new Page(browser, sessionId);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Emulation.setDeviceMetricsOverride", {width: 1024, height: 768, deviceScaleFactor: 1, mobile: false});
    return page;
  }
  send(method, params) { return this.browser.send(method, params, this.session); }
  async eval(expression) {
    const r = await this.send("Runtime.evaluate", {expression, returnByValue: true, awaitPromise: true});
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }
  async goto(url) {
    this.console = [];
    await this.send("Page.navigate", {url});
  }
  async until(expression, what, timeoutMs = kLoadTimeoutMs) {
    const start = Date.now();
    for (;;) {
      let v = false;
      try { v = await this.eval(expression); } catch { /* the page is still loading */ }
      if (v) return v;
      if (Date.now() - start > timeoutMs) throw new Error(`${what} did not happen within ${timeoutMs / 1000} s`);
      await new Promise((ok) => setTimeout(ok, 50));
    }
  }
  // A design point (origin bottom-left) to a page point on the canvas.
  async pagePoint(x, y) {
    const r = await this.eval(`(() => { const r = document.getElementById("screen").getBoundingClientRect();
      return [r.left, r.top, r.width, r.height]; })()`);
    return [r[0] + x / 1024 * r[2], r[1] + (768 - y) / 768 * r[3]];
  }
  async mouse(type, x, y) {
    await this.send("Input.dispatchMouseEvent", {type, x, y, button: type === "mouseMoved" ? "none" : "left",
                                                 buttons: type === "mousePressed" ? 1 : 0, clickCount: 1});
  }
  async screenshot() {
    const {data} = await this.send("Page.captureScreenshot", {format: "png", clip: {x: 0, y: 0, width: 1024, height: 768, scale: 1}});
    return Buffer.from(data, "base64");
  }
}

// Decodes both pictures in the page and counts the pixels that differ by more than `tolerance`
// in any channel.
async function compare(page, shotPng, expectedPng, tolerance) {
  const a = shotPng.toString("base64"), b = expectedPng.toString("base64");
  return page.eval(`(async () => {
    const pixels = async (b64) => {
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: "image/png"}),
                                             {colorSpaceConversion: "none", premultiplyAlpha: "none"});
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext("2d");
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const x = await pixels("${a}"), y = await pixels("${b}");
    if (x.width !== y.width || x.height !== y.height)
      return {sizes: [x.width, x.height, y.width, y.height], differing: -1, maxDelta: 255};
    let differing = 0, maxDelta = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let d = 0;
      for (let k = 0; k < 3; ++k) d = Math.max(d, Math.abs(x.data[i + k] - y.data[i + k]));
      maxDelta = Math.max(maxDelta, d);
      if (d > ${tolerance}) ++differing;
    }
    return {differing, maxDelta, pixels: x.width * x.height};
  })()`);
}

function parseWalk(text) {
  const config = {window: "1024x768", language: "en", seed: "20261222"};
  const steps = [];
  text.split("\n").forEach((raw, i) => {
    const line = raw.replace(/#.*/, "").trim();
    if (!line) return;
    const w = line.split(/\s+/);
    if (w[0] === "config" && w[1] in config) config[w[1]] = w[2];
    else if (w[0] === "launch") steps.push({line: i + 1, kind: "launch"});
    else if (w[0] === "wait") steps.push({line: i + 1, kind: "wait", frames: Math.round(Number(w[1]) / kFrame)});
    else if (w[0] === "tap") steps.push({line: i + 1, kind: "tap", x: Number(w[1]), y: Number(w[2])});
    else if (w[0] === "expect" && w[1] === "scene") steps.push({line: i + 1, kind: "scene", name: w[2]});
    else if (w[0] === "shot") steps.push({line: i + 1, kind: "shot", file: w[1]});
    else throw new Error(`walk line ${i + 1}: the page check plays only config, launch, wait, tap X Y, expect scene and shot`);
  });
  return {config, steps};
}

const results = [];
function report(name, ok, detail = "") {
  results.push(ok);
  console.log(`web check: ${name}: ${ok ? "ok" : "FAILED"}${detail ? " (" + detail + ")" : ""}`);
}

async function loadPage(page, base, query, expression, what) {
  await page.goto(`${base}index.html?${query}`);
  await page.until(expression, what);
}

async function walkCheck(page, base) {
  const walk = parseWalk(readFileSync(args.walk, "utf8"));
  const query = `window=${walk.config.window}&lang=${walk.config.language}&seed=${walk.config.seed}&clock=manual`;
  // A first visit with nothing kept, as the headless run starts from an empty store.
  await page.goto(`${base}index.html`);
  await page.until("document.readyState === 'complete'", "the page's first load");
  await page.eval("localStorage.clear(), true");
  await loadPage(page, base, query, "globalThis.pwPage && pwPage.ready()", "the game's start");
  const lastWait = {};
  for (const s of walk.steps) {
    const where = `${basename(args.walk)}:${s.line}`;
    // Frame by frame, each drawn, as the page does on its own clock.
    if (s.kind === "wait") {
      lastWait.before = await page.eval("({...pwPage.presented})");
      await page.eval(`(() => { for (let i = 0; i < ${s.frames}; ++i) pwPage.step(1); return true; })()`);
      lastWait.after = await page.eval("({...pwPage.presented})");
      lastWait.frames = s.frames;
    }
    if (s.kind === "tap") {
      const [x, y] = await page.pagePoint(s.x, s.y);
      await page.mouse("mouseMoved", x, y);
      await page.mouse("mousePressed", x, y);
      await page.mouse("mouseReleased", x, y);
      // Down in one frame, up in the next, as a scenario's tap.
      await page.eval("pwPage.step(2), true");
    }
    if (s.kind === "scene") {
      const scene = await page.eval("pwPage.scene()");
      report(`${where} scene ${s.name}`, scene === s.name, scene === s.name ? "" : `the page shows ${scene}`);
    }
    if (s.kind === "shot") {
      // The frame stepped last is on the canvas once the page has drawn it.
      await page.eval("new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(() => ok(true))))");
      const shot = await page.screenshot();
      writeFileSync(join(args.out, s.file), shot);
      const expected = readFileSync(join(args.expected, s.file));
      const r = await compare(page, shot, expected, 0);
      const ok = r.differing === 0;
      report(`${where} screenshot ${s.file} matches the headless frame`, ok,
             r.sizes ? `sizes ${r.sizes.join(" ")}` : ok ? "" : `${r.differing} of ${r.pixels} pixels differ, by up to ${r.maxDelta}`);
    }
  }
  // Only the parts that move reach the canvas (while the shots show the whole frame).
  const {before, after, frames} = lastWait;
  const pixels = after.pixels - before.pixels, full = frames * 1024 * 768;
  report("only the changed parts of a frame reach the canvas", pixels > 0 && pixels < full / 2,
         `over the walk's last ${frames} frames: ${after.frames - before.frames} drawn with changes, ` +
         `${after.boxes - before.boxes} boxes, ${(100 * pixels / full).toFixed(1)} % of the pixels of whole frames`);
  return query;
}

async function soundCheck(page) {
  const stats = await page.eval(`({...pwAudio.stats, state: pwAudio.ctx ? pwAudio.ctx.state : "none"})`);
  const ok = stats.decoded > 0 && stats.started > 0 && stats.failed === 0 && stats.state === "running";
  report("sound decodes and plays in Web Audio", ok,
         `${stats.decoded} decoded, ${stats.failed} failed, ${stats.started} started, context ${stats.state}`);

  // Effects by id, as the game's engine drives them: two loops of a sound the game loaded,
  // one stopped by its id; pausing all holds the other, resuming plays it on.
  const seen = await page.eval(`(async () => {
    const name = [...pwAudio.buffers.keys()][0];
    await pwAudio.buffers.get(name);
    const state = () => [900001, 900002].map((id) => {
      const rec = pwAudio.effects.get(id);
      return !rec ? "gone" : rec.paused ? "paused" : rec.source ? "playing" : "waiting";
    }).join("/");
    const after = () => new Promise((ok) => setTimeout(ok, 20));
    const out = [];
    pwAudio.playEffect(900001, name, true);
    pwAudio.playEffect(900002, name, true);
    await after();
    out.push(state());
    pwAudio.stopEffect(900001);
    pwAudio.stopEffect(123456789);
    out.push(state());
    pwAudio.pauseAllEffects();
    out.push(state());
    pwAudio.resumeAllEffects();
    out.push(state());
    pwAudio.stopAllEffects();
    out.push(state());
    return out.join(", ");
  })()`);
  report("effects stop by id, pause and resume", seen === "playing/playing, gone/playing, gone/paused, gone/playing, gone/gone",
         `effects: ${seen}`);
}

async function settingsCheck(page, base, query) {
  // The title's language popup and a language in it (as tests/scenarios/language_french.scn
  // does on a German device), from a fresh start on the title.
  await loadPage(page, base, query, "globalThis.pwPage && pwPage.ready()", "the game's start");
  await page.eval("pwPage.step(360), true");
  const before = await page.eval(`pwPage.global("LanguageID")`);
  for (const [x, y, frames] of [[54, 718, 24], [440, 594, 12]]) {
    const [px, py] = await page.pagePoint(x, y);
    await page.mouse("mousePressed", px, py);
    await page.mouse("mouseReleased", px, py);
    await page.eval(`pwPage.step(${frames}), true`);
  }
  const chosen = await page.eval(`pwPage.global("LanguageID")`);
  const kept = await page.eval(`localStorage.getItem("pemblewick/settings.xml") || ""`);
  await loadPage(page, base, query, "globalThis.pwPage && pwPage.ready()", "the game's start after a reload");
  await page.eval("pwPage.step(360), true");
  const after = await page.eval(`pwPage.global("LanguageID")`);
  const scene = await page.eval("pwPage.scene()");
  const ok = chosen !== before && after === chosen && kept.includes("MyMultiLanguageID") && scene === "MainScreen";
  report("settings survive a reload", ok, `language ${before} at first, ${chosen} chosen, ${after} after the reload, on ${scene}`);
}

async function touch(page, x, y) {
  const [px, py] = await page.pagePoint(x, y);
  const points = [{x: px, y: py, id: 1, radiusX: 2, radiusY: 2, force: 1}];
  await page.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: points});
  await page.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
}

async function key(page, name, code) {
  for (const type of ["keyDown", "keyUp"])
    await page.send("Input.dispatchKeyEvent", {type, key: name, code: name, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code});
}

async function inputCheck(page, base, query) {
  // A touch screen's finger, the Escape key and the browser's back button, as a player uses
  // them: play on the title opens the map, and the back key leaves the map for the title (the
  // map takes the back key 2 s after it is built).
  await loadPage(page, base, query, "globalThis.pwPage && pwPage.ready()", "the game's start");
  const scenes = [];
  const at = async (frames) => {
    await page.eval(`pwPage.step(${frames}), true`);
    scenes.push(await page.eval("pwPage.scene()"));
  };
  await at(300);
  await touch(page, 516, 220);
  await at(270);
  await key(page, "Escape", 27);
  // The title, back, takes taps once its own start is over.
  await at(360);
  await touch(page, 516, 220);
  await at(270);
  await page.eval("history.back(), true");
  await page.until("pwPage.step(1), pwPage.scene() === 'MainScreen' || pwPage.frames() > 2000", "the back button's effect", 10000);
  await at(10);
  const want = ["MainScreen", "LevelScreen", "MainScreen", "LevelScreen", "MainScreen"];
  report("touch, Escape and the browser's back button", scenes.join(" ") === want.join(" "), `scenes ${scenes.join(", ")}`);

  // Hidden, the page sends the game to the background (its music pauses); shown, back.
  const visible = async (hidden) => page.eval(`(Object.defineProperty(document, "hidden", {value: ${hidden}, configurable: true}),
      document.dispatchEvent(new Event("visibilitychange")), pwPage.step(2), true)`);
  const musicPaused = () => page.eval("pwAudio.music ? pwAudio.music.paused : null");
  const playing = await musicPaused();
  await visible(true);
  const hiddenPaused = await musicPaused();
  await visible(false);
  await page.eval("pwPage.step(60), true");
  const shownPaused = await musicPaused();
  report("hiding the page pauses the game and showing it resumes", playing === false && hiddenPaused === true && shownPaused === false,
         `music paused: ${playing}, then ${hiddenPaused} hidden, ${shownPaused} shown again`);
}

async function tapAt(page, x, y) {
  const [px, py] = await page.pagePoint(x, y);
  await page.mouse("mousePressed", px, py);
  await page.mouse("mouseReleased", px, py);
  await page.eval("pwPage.step(2), true");
}

async function downloadCheck(page, base, query) {
  // The Hospital's settings panel shares a picture (as tests/scenarios/panel_and_reward.scn
  // does): the page offers it as a download, which arrives in the browser's download folder.
  const folder = resolve(args.out, "downloads");
  rmSync(folder, {recursive: true, force: true});
  mkdirSync(folder, {recursive: true});
  await page.browser.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: folder});
  await loadPage(page, base, query, "globalThis.pwPage && pwPage.ready()", "the game's start");
  await page.eval("pwPage.step(300), true");
  await tapAt(page, 516, 220);  // play
  await page.eval("pwPage.step(132), true");
  await tapAt(page, 283, 634);  // the Hospital on the map
  await page.eval("pwPage.step(360), true");
  const scene = await page.eval("pwPage.scene()");
  await tapAt(page, 60, 720);  // the panel's gear
  await page.eval("pwPage.step(90), true");
  // The panel's music and effects switches set the two volumes of the page's audio graph.
  const gains = () => page.eval("[pwAudio.musicGain.gain.value, pwAudio.effectsGain.gain.value].join(' ')");
  const volumes = [await gains()];
  for (const x of [260, 360, 260, 360]) {
    await tapAt(page, x, 720);
    await page.eval("pwPage.step(30), true");
    volumes.push(await gains());
  }
  report("the panel's switches set the music and effects volumes", volumes.join(", ") === "1 1, 0 1, 0 0, 1 0, 1 1",
         `volumes (music effects): ${volumes.join(", ")}`);
  await tapAt(page, 460, 720);  // share
  await page.eval("pwPage.step(10), true");
  const offered = await page.eval("JSON.stringify(globalThis.pwDownloads || [])");
  const file = join(folder, "pemblewick-Image_Save.png");
  const start = Date.now();
  while (!existsSync(file) && Date.now() - start < 10000) await new Promise((ok) => setTimeout(ok, 100));
  const size = existsSync(file) ? statSync(file).size : 0;
  report("a shared picture is offered as a download", scene === "P2_Docter_view" && size > 0,
         `in ${scene}; offered ${offered}; ${size ? size + " bytes arrived" : "nothing arrived"}`);
}

async function httpCheck(page, base, query) {
  // The engine's HTTP client on fetch(): an answer with its code and body, a missing page's
  // code, and an address that is not http refused without a request.
  await loadPage(page, base, query, "globalThis.pwPage && pwPage.ready()", "the game's start");
  const answer = async (url) => {
    await page.eval(`pwPage.httpProbe(${JSON.stringify(url)}), true`);
    return page.until("(pwPage.step(1), pwPage.httpProbeAnswer())", `the answer from ${url}`, 10000);
  };
  const found = await answer(`${base}index.html`);
  const missing = await answer(`${base}no-such-file`);
  const refused = await answer("file:///etc/passwd");
  const ok = found.startsWith("200 <!doctype html>") && missing.startsWith("404 ") && refused.startsWith("error ");
  const short = (t) => JSON.stringify(t.slice(0, 40));
  report("HTTP requests go out through fetch()", ok, `${short(found)}, ${short(missing)}, ${short(refused)}`);
}

async function realTimeCheck(page, base, query) {
  // Without the manual clock the page runs on its animation frames and the real time: five
  // seconds of it bring the title, as five seconds of play do headless.
  await loadPage(page, base, query.replace("&clock=manual", ""), "globalThis.pwPage && pwPage.ready()", "the game's start");
  const start = Date.now();
  await page.until("pwPage.frames() >= 300", "five seconds of frames", 30000);
  const seconds = (Date.now() - start) / 1000;
  const scene = await page.eval("pwPage.scene()");
  // Far fewer seconds than frames / 60 would mean frames not taken from the real time.
  const ok = scene === "MainScreen" && seconds > 4;
  report("the page plays on its own clock", ok, `300 frames in ${seconds.toFixed(1)} s, on ${scene}`);
}

async function levelCheck(page, base, name) {
  await page.goto(`${base}index.html?script=${encodeURIComponent(name)}`);
  let status;
  try {
    status = await page.until("globalThis.pwPage && pwPage.scenario && pwPage.scenario.status + 1", `${name} ending`, 300000);
  } catch (e) {
    report(`${name} plays in the page`, false, e.message);
    return;
  }
  const ok = status === 1;
  report(`${name} plays in the page`, ok, ok ? "" : page.console.filter((l) => /expected|error|missing|no node|lies off/i.test(l)).slice(0, 5).join(" | "));
}

const server = await serve(args.page, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = new Browser();
let failure = null;
try {
  const page = await Page.open(browser);
  const query = await walkCheck(page, base);
  await soundCheck(page);
  await settingsCheck(page, base, query);
  await inputCheck(page, base, query);
  await downloadCheck(page, base, query);
  await httpCheck(page, base, query);
  await realTimeCheck(page, base, query);
  for (const level of levels) await levelCheck(page, base, level);
} catch (e) {
  failure = e;
}
await browser.close();
server.close();
if (failure) {
  console.log(`web check: stopped: ${failure.message}`);
  results.push(false);
}
const passed = results.filter(Boolean).length;
console.log(`web check: ${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length && results.length > 0 ? 0 : 1);
