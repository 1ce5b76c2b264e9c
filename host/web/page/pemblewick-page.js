"use strict";
// The page around the game: the loading bar while the pack arrives, the canvas the frames are
// put on, the page's pointer, key and visibility events handed to the game, and the Web Audio
// graph the game's sound engine drives (pwAudio). The game calls pwPage and pwAudio; tests
// reach the running game through pwPage too (scene, frames, step on a manual clock).

(function () {
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", {alpha: false});
  const loading = document.getElementById("loading");
  const statusLine = document.getElementById("status");
  const bar = document.getElementById("bar");
  let image = null;
  let run = 0;
  let windowW = 1024, windowH = 768;

  // The frame keeps the window's proportions, as large as the page allows, centred.
  function fit() {
    const scale = Math.min(innerWidth / windowW, innerHeight / windowH);
    const w = Math.floor(windowW * scale), h = Math.floor(windowH * scale);
    canvas.style.width = w + "px";
    canvas.style.height = h + "px";
    canvas.style.left = Math.floor((innerWidth - w) / 2) + "px";
    canvas.style.top = Math.floor((innerHeight - h) / 2) + "px";
  }

  // A page point to launch-window pixels.
  function windowPoint(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) / r.width * windowW, (e.clientY - r.top) / r.height * windowH];
  }

  // Texts to and from the program: a copy in its memory for the call, and a copy it made.
  function withText(text, call) {
    const bytes = new TextEncoder().encode(text + "\0");
    const at = Module._malloc(bytes.length);
    HEAPU8.set(bytes, at);
    try {
      return call(at);
    } finally {
      Module._free(at);
    }
  }
  function takeText(p) {
    const s = UTF8ToString(p);
    Module._free(p);
    return s;
  }

  const kinds = {pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3};

  function onPointer(e) {
    if (!run) return;
    e.preventDefault();
    const kind = kinds[e.type];
    if (kind === 0) {
      canvas.focus();
      try { canvas.setPointerCapture(e.pointerId); } catch (_) { /* a synthetic pointer */ }
      pwAudio.unlock();
    }
    const [x, y] = windowPoint(e);
    if (e.pointerType === "mouse") Module._pw_mouse(run, kind, e.button, x, y, e.ctrlKey ? 1 : 0);
    else Module._pw_finger(run, kind, e.pointerId, x, y);
  }

  function listen() {
    for (const type of Object.keys(kinds)) canvas.addEventListener(type, onPointer);
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    addEventListener("keydown", (e) => {
      if (!run) return;
      if (e.key === "Escape" || e.key === "Backspace") {
        e.preventDefault();
        if (!e.repeat) Module._pw_back(run);
      } else if (e.key === "Control" && !e.repeat) {
        Module._pw_ctrl(run, 1);
      }
      pwAudio.unlock();
    });
    addEventListener("keyup", (e) => { if (run && e.key === "Control") Module._pw_ctrl(run, 0); });
    // The browser's back button is the back key: the page keeps one entry of its own to go
    // back from, and puts it back each time.
    history.pushState({pemblewick: true}, "");
    addEventListener("popstate", () => {
      if (!run) return;
      Module._pw_back(run);
      history.pushState({pemblewick: true}, "");
    });
    document.addEventListener("visibilitychange", () => { if (run) Module._pw_visibility(run, document.hidden ? 1 : 0); });
    addEventListener("pagehide", () => { if (run) Module._pw_leaving(run); });
    addEventListener("resize", fit);
  }

  function progress(done, total) {
    const fraction = total > 0 ? Math.min(1, done / total) : 0;
    bar.style.width = (fraction * 100).toFixed(1) + "%";
    statusLine.textContent = "Loading… " + Math.round(fraction * 100) + "%";
  }

  globalThis.pwPage = {
    frameSize(w, h, ww, wh) {
      canvas.width = w;
      canvas.height = h;
      image = context.createImageData(w, h);
      windowW = ww;
      windowH = wh;
      fit();
    },
    // Only the boxes that changed are copied and put on the canvas, which keeps the rest.
    present(pixels, w, h, boxes) {
      if (!image || image.width !== w || image.height !== h) return;
      for (let i = 0; i + 3 < boxes.length; i += 4) {
        const x0 = boxes[i], y0 = boxes[i + 1], x1 = boxes[i + 2], y1 = boxes[i + 3];
        for (let y = y0; y < y1; ++y) {
          const from = (y * w + x0) * 4;
          image.data.set(pixels.subarray(from, from + (x1 - x0) * 4), from);
        }
        context.putImageData(image, 0, 0, x0, y0, x1 - x0, y1 - y0);
        this.presented.pixels += (x1 - x0) * (y1 - y0);
      }
      this.presented.frames++;
      this.presented.boxes += boxes.length / 4;
    },
    // What reached the canvas: frames with any change, their boxes and pixels (for checks).
    presented: {frames: 0, boxes: 0, pixels: 0},
    started(address) {
      run = address;
      loading.style.display = "none";
      canvas.style.display = "block";
      fit();
      listen();
      canvas.focus();
    },
    failed(message) {
      statusLine.textContent = message;
      bar.parentElement.style.display = "none";
    },
    // ?script=NAME: how the scenario ended (0 when every line held).
    scenario: null,
    scenarioDone(name, status) {
      this.scenario = {name, status};
      bar.parentElement.style.display = "none";
      statusLine.textContent = name + (status === 0 ? ": ok" : ": failed (the console says where)");
    },
    // For checks and the console.
    ready() { return run !== 0; },
    scene() { return run ? takeText(Module._pw_scene(run)) : ""; },
    global(name) { return run ? withText(name, (at) => takeText(Module._pw_global(run, at))) : ""; },
    // One GET through the game's HTTP client; the answer comes with a later frame.
    httpProbe(url) { if (run) withText(url, (at) => Module._pw_http_probe(run, at)); },
    httpProbeAnswer() { return run ? takeText(Module._pw_http_probe_answer(run)) : ""; },
    frames() { return run ? Module._pw_frames(run) : 0; },
    step(frames) { if (run) Module._pw_step(run, frames); },
  };

  // Web Audio: sounds are decoded once, by name; music and effects each have a gain.
  const audio = {
    ctx: null,
    musicGain: null,
    effectsGain: null,
    buffers: new Map(),
    music: null,
    effects: new Map(),
    stats: {loaded: 0, decoded: 0, failed: 0, started: 0},
    context() {
      if (this.ctx) return this.ctx;
      const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
      if (!Context) return null;
      this.ctx = new Context();
      this.musicGain = this.ctx.createGain();
      this.effectsGain = this.ctx.createGain();
      this.musicGain.connect(this.ctx.destination);
      this.effectsGain.connect(this.ctx.destination);
      return this.ctx;
    },
    // Browsers start sound only after the player touched the page.
    unlock() { if (this.ctx && this.ctx.state === "suspended") this.ctx.resume(); },
    reset() {
      this.stopMusic();
      this.stopAllEffects();
    },
    load(name, bytes) {
      const c = this.context();
      if (!c) return;
      this.stats.loaded++;
      this.buffers.set(name, c.decodeAudioData(bytes.buffer).then(
          (b) => { this.stats.decoded++; return b; },
          (e) => { this.stats.failed++; console.warn("audio: cannot decode \"" + name + "\": " + e); return null; }));
    },
    start(rec, gain) {
      const source = this.ctx.createBufferSource();
      source.buffer = rec.buffer;
      source.loop = rec.loop;
      source.connect(gain);
      const offset = rec.loop ? rec.offset % rec.buffer.duration : rec.offset;
      if (offset >= rec.buffer.duration) return false;
      source.start(0, offset);
      rec.startedAt = this.ctx.currentTime - offset;
      rec.source = source;
      this.stats.started++;
      return true;
    },
    // A sound on its way: plays once decoded unless stopped (or paused) first.
    play(rec, gain, finished) {
      const pending = this.buffers.get(rec.name);
      if (!pending || !this.ctx) return finished();
      pending.then((buffer) => {
        if (rec.stopped) return;
        if (!buffer) return finished();
        rec.buffer = buffer;
        if (!rec.paused) this.begin(rec, gain, finished);
      });
    },
    begin(rec, gain, finished) {
      if (!this.start(rec, gain)) return finished();
      const source = rec.source;
      source.onended = () => { if (rec.source === source && !rec.paused && !rec.stopped) finished(); };
    },
    halt(rec) {
      rec.stopped = true;
      if (rec.source) {
        rec.source.onended = null;
        try { rec.source.stop(); } catch (_) { /* not started */ }
        rec.source = null;
      }
    },
    pause(rec) {
      if (rec.paused || rec.stopped) return;
      rec.paused = true;
      if (rec.source) {
        rec.offset = this.ctx.currentTime - rec.startedAt;
        rec.source.onended = null;
        rec.source.stop();
        rec.source = null;
      }
    },
    resume(rec, gain, finished) {
      if (!rec.paused || rec.stopped) return;
      rec.paused = false;
      if (rec.buffer) this.begin(rec, gain, finished);
    },
    playMusic(name, loop) {
      this.stopMusic();
      const rec = {name, loop, offset: 0, paused: false, stopped: false, source: null, buffer: null};
      this.music = rec;
      this.play(rec, this.musicGain, () => { if (this.music === rec) this.music = null; });
    },
    stopMusic() {
      if (this.music) this.halt(this.music);
      this.music = null;
    },
    pauseMusic() { if (this.music) this.pause(this.music); },
    resumeMusic() {
      const rec = this.music;
      if (rec) this.resume(rec, this.musicGain, () => { if (this.music === rec) this.music = null; });
    },
    setMusicVolume(v) { if (this.context()) this.musicGain.gain.value = v; },
    playEffect(id, name, loop) {
      const rec = {id, name, loop, offset: 0, paused: false, stopped: false, source: null, buffer: null};
      this.effects.set(id, rec);
      this.play(rec, this.effectsGain, () => this.effects.delete(id));
    },
    stopEffect(id) {
      const rec = this.effects.get(id);
      if (!rec) return;
      this.halt(rec);
      this.effects.delete(id);
    },
    stopAllEffects() {
      for (const rec of this.effects.values()) this.halt(rec);
      this.effects.clear();
    },
    pauseAllEffects() { for (const rec of this.effects.values()) this.pause(rec); },
    resumeAllEffects() {
      for (const rec of this.effects.values()) this.resume(rec, this.effectsGain, () => this.effects.delete(rec.id));
    },
    setEffectsVolume(v) { if (this.context()) this.effectsGain.gain.value = v; },
    // For checks: what is playing now.
    playing() {
      const names = [];
      if (this.music && this.music.source) names.push(this.music.name);
      for (const rec of this.effects.values()) if (rec.source) names.push(rec.name);
      return names;
    },
  };
  globalThis.pwAudio = audio;

  // The program's settings, read by pemblewick.js when it loads.
  globalThis.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The pack's download reports "Downloading data... (done/total)".
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) progress(Number(m[1]), Number(m[2]));
    },
    onAbort(what) { pwPage.failed("The game stopped: " + what); },
  };
})();
