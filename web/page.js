// The page around the game: the dimmed title until the first click or tap, which starts the
// program (and with it the page's sound), the full-screen button and Alt+Enter, the keys of a
// touch screen, the screen kept awake, the colour marks and the settings kept in the browser,
// F12's screenshot, the service worker that keeps the site for offline play, and the end.
// Everything but `Module` (the program's settings) and `hexavarion` stays in here, away from
// the names the program's script declares.
(() => {
'use strict';

const screenArea = document.getElementById('screen');
const canvas = document.getElementById('canvas');
const cover = document.getElementById('cover');
const prompt = document.getElementById('prompt');
const fullscreenButton = document.getElementById('fullscreen');

// What a check or a curious user can read of the page: 'loading', 'ready', 'running' or
// 'ended', when it became ready and was started (performance.now()), at the end the exit
// status and the game's last words, whether the screen is kept awake, and whether the page
// is laid out for touch.
const page = {
  state: 'loading', readyAt: null, startedAt: null, status: null, output: '', awake: false, touch: false,
};
window.hexavarion = page;

// The program's files, each fetched once, by the page itself, all at once: the script, the
// module (compiled as it arrives) and the data. A `<link rel=preload>` would do it in some
// browsers, but WebKit does not match a preload with the fetch and the request Emscripten
// makes later, and downloads both twice on a first visit. The script runs once it and the
// data are in (its data loader takes the data as it starts); on a first visit the service
// worker is handed the same bytes (keepForOffline) rather than fetching them again.
// They are asked for once the dimmed title is on the screen (its largest paint seen, where the
// browser tells of one): on a slow network the title is not held up by 480 KB beside it, and
// the program is ready as soon, since the title, asked for from the page's head, takes a
// moment of the network.
const programFiles = ['hexavarion.js', 'hexavarion.wasm', 'hexavarion.data'];
let askForProgram;
const programWanted = new Promise((resolve) => { askForProgram = resolve; });
{
  // Whatever comes of the title, the program is not held back long, nor where no paint will be
  // told of: a tab loaded out of sight, or after the player's first press or key (the browser
  // tells of no largest paint after one).
  const timer = setTimeout(askForProgram, 3000);
  const shown = () => {
    clearTimeout(timer);
    askForProgram();
  };
  if (document.visibilityState !== 'visible') shown();
  document.addEventListener('visibilitychange', shown, { once: true });
  for (const type of ['pointerdown', 'keydown']) window.addEventListener(type, shown, { once: true, capture: true });
  const title = document.getElementById('title');
  const picture = new Image();
  picture.src = document.getElementById('title-picture').href;
  if (PerformanceObserver.supportedEntryTypes?.includes('largest-contentful-paint')) {
    const observer = new PerformanceObserver((list) => {
      if (!list.getEntries().some((paint) => paint.element === title)) return;
      observer.disconnect();
      shown();
    });
    observer.observe({ type: 'largest-contentful-paint', buffered: true });
    picture.decode().catch(shown);  // no picture: no paint to wait for
  } else {
    picture.decode().then(() => requestAnimationFrame(() => requestAnimationFrame(shown)), shown);
  }
}
const fetched = new Map(programFiles.map((name) => [name, programWanted.then(() => fetch(name)).then((response) => {
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  return response;
})]));
// A copy of each answer, for the worker's cache, taken before the program reads it; only on
// a first visit (no worker serves the page yet): a copy nobody reads keeps its bytes held.
const firstVisit = 'serviceWorker' in navigator && window.isSecureContext && !navigator.serviceWorker.controller;
const forTheWorker = new Map(firstVisit ? programFiles.map((name) => [name, fetched.get(name).then((response) => response.clone(), () => null)]) : []);
let programData = null;
function loadProgram() {
  Promise.all([fetched.get('hexavarion.js'), fetched.get('hexavarion.data')]).then(async ([script, data]) => {
    const [text, bytes] = await Promise.all([script.text(), data.arrayBuffer()]);
    programData = bytes;
    const element = document.createElement('script');
    element.textContent = text;
    document.body.append(element);
  }).catch((error) => end(`the game could not be loaded: ${error.message}`));
}
// The module, compiled while it downloads where the browser can (it is served as
// application/wasm), else from its bytes.
function instantiateModule(imports, receive) {
  fetched.get('hexavarion.wasm').then(async (response) => {
    const copy = response.clone();
    if (WebAssembly.instantiateStreaming) {
      try {
        return await WebAssembly.instantiateStreaming(response, imports);
      } catch (error) {
        console.warn(`hexavarion: the module is compiled from its bytes: ${error.message}`);
      }
    }
    return WebAssembly.instantiate(await copy.arrayBuffer(), imports);
  }).then(({ instance, module }) => receive(instance, module),
          (error) => end(`the game could not be loaded: ${error.message}`));
  return {};
}

// The canvas follows the area's size, whatever changed it (the window, the full screen, a phone
// turned): SDL takes the canvas's new size from a resize of the window, and the game redraws
// itself into it. (The dimmed title's box is the stylesheet's.)
new ResizeObserver(() => window.dispatchEvent(new Event('resize'))).observe(screenArea);

const play = () => (page.touch ? 'tap' : 'click');
// The end of a game: its last words, if any, over the title, and a click plays again.
function showPrompt(words = '') {
  if (page.state === 'ended') prompt.textContent = (words ? `${words}\n\n` : '') + `${play()} to play again`;
  else if (page.state !== 'running' && !prompt.dataset.loading) prompt.textContent = `${play()} to play`;
}

// A touch screen: from the start where the main pointer is a finger (a phone, a tablet: the
// touch layout's stylesheet is in force from the first paint), from the first touch where
// there is a mouse too. The page's keys are shown from then on, whatever pointer comes later.
const touchLayout = document.getElementById('touch-layout');
function useTouch() {
  if (page.touch) return;
  page.touch = true;
  touchLayout.media = 'all';
  showPrompt(page.output.trim());
}
// The first touch beside a mouse changes the layout once its click, if any, has gone where the
// finger was (to what was there before).
let firstTouch = false;
function touched() {
  if (page.touch || firstTouch) return;
  firstTouch = true;
  let timer = 0;
  const change = () => {
    window.removeEventListener('click', change, true);
    clearTimeout(timer);
    setTimeout(useTouch, 0);
  };
  window.addEventListener('click', change, true);
  timer = setTimeout(change, 600);
}
// A main pointer that becomes a finger (a convertible folded into a tablet) brings the stylesheet
// in by its media alone: the rest of the page follows it.
const fingerFirst = matchMedia(touchLayout.media);
if (fingerFirst.matches) useTouch();
fingerFirst.addEventListener('change', () => {
  if (fingerFirst.matches) useTouch();
});
window.addEventListener('touchstart', touched, { capture: true, passive: true });

// The page's sound is SDL's audio context, made when the program starts. Safari on iOS lets a
// context run only when it is resumed inside the handler of a touch (or a click), and stops
// it again when a call or another app takes the sound: every touch resumes it, unless the
// host has let it rest (src/host/browser/audio_rest.cpp), where its next sound resumes it.
function resumeAudio() {
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (context && context.state !== 'running' && !context.hexavarionRest) context.resume().catch(() => {});
}
window.addEventListener('touchend', resumeAudio, { capture: true, passive: true });

// The screen stays on while the game runs: a player thinking over a guess touches nothing.
// The browser lets the lock go when the page is hidden; it is taken again when it comes back.
let wakeLock = null;
async function keepAwake() {
  if (page.state !== 'running' || document.visibilityState !== 'visible' || wakeLock || !navigator.wakeLock) return;
  try {
    wakeLock = await navigator.wakeLock.request('screen');
  } catch {
    return;  // refused (a battery saver, the browser's rules): the screen sleeps as it would
  }
  page.awake = true;
  wakeLock.addEventListener('release', () => {
    wakeLock = null;
    page.awake = false;
  });
}
document.addEventListener('visibilitychange', keepAwake);

// The colour marks' pictures are not in the module's data, so a first visit without marks is
// spared their download: they are fetched when the marks are on (at the visit, or when the
// button turns them on) and put where the program looks for them just before it starts.
const marksFiles = ['board.bsv', 'board.pal', 'zerlin.bsv', 'zerlin.pal'];
let marksLoad = null;      // the fetch under way, or done
let marksPictures = null;  // [name, bytes] of each, once all arrived
let marksMissing = false;  // could not be fetched: this visit plays without them
function loadMarks() {
  marksLoad ??= Promise.all(marksFiles.map(async (name) => {
    const response = await fetch(`colour-marks/${name}`);
    if (!response.ok) throw new Error(`colour-marks/${name}: ${response.status} ${response.statusText}`);
    return [name, new Uint8Array(await response.arrayBuffer())];
  })).then((files) => {
    marksPictures = files;
  }, (error) => {
    marksLoad = null;
    throw error;
  });
  return marksLoad;
}
function showLoading() {
  prompt.dataset.loading = 'yes';
  prompt.textContent = 'loading…';
}

let clicked = false;
function start() {
  if (page.state === 'ended') {
    playAgain();
    return;
  }
  clicked = true;
  if (page.state !== 'ready') {
    askForProgram();
    showLoading();
    return;
  }
  const marks = kept.read('colour-marks') && !marksMissing;
  if (marks && !marksPictures) {
    showLoading();
    loadMarks().then(start, (error) => {
      console.warn(`hexavarion: the colour marks could not be fetched, the game plays without them: ${error.message}`);
      marksMissing = true;
      start();
    });
    return;
  }
  if (marks) {
    Module.FS_createPath('/data', 'colour-marks', true, true);
    for (const [name, bytes] of marksPictures) Module.FS_createDataFile('/data/colour-marks', name, bytes, true, false, false);
  }
  page.state = 'running';
  page.startedAt = performance.now();
  cover.classList.add('hidden');
  canvas.focus();
  // The click may ask for the full screen, as the player left the page last time.
  if (kept.read('fullscreen') && !fullscreenElement()) toggleFullscreen();
  // From the program's start-up: the title music is heard from its first note. The program
  // makes the audio context before it first gives the page its turn, so still in this handler.
  Module.callMain(marks ? ['--colour-marks'] : []);
  resumeAudio();
  keepAwake();
}
cover.addEventListener('click', start);
// A tap starts at once, and the mouse's click that would follow it (on the picture, the cover
// gone) never comes.
cover.addEventListener('touchend', (event) => {
  event.preventDefault();
  Module.startedByTouch = true;
  start();
});

// The full screen: on a desktop the game area, on a touch screen the whole page, so the keys
// and the way back stay. Where the browser has none (Safari on an iPhone), no button: there
// the page put on the home screen opens without the browser's bars.
const fullscreenElement = () => document.fullscreenElement || document.webkitFullscreenElement || null;
function toggleFullscreen() {
  if (fullscreenElement()) {
    (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    return;
  }
  const target = page.touch ? document.documentElement : screenArea;
  const enter = target.requestFullscreen || target.webkitRequestFullscreen;
  if (!enter) return;
  const asked = enter.call(target);
  if (asked) asked.catch(() => {});
}
if (!document.fullscreenEnabled && !document.webkitFullscreenEnabled) fullscreenButton.hidden = true;
fullscreenButton.addEventListener('click', (event) => {
  event.currentTarget.blur();
  toggleFullscreen();
});
// Alt+Enter, as on the desktop; the game never sees it. Heard before the game's handlers.
window.addEventListener('keydown', (event) => {
  if (event.key !== 'Enter' || !event.altKey) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  if (!event.repeat) toggleFullscreen();
}, true);
// The settings a page keeps, in the browser's local storage: the colour marks (handed to the
// program as its command line when it starts) and the full screen (asked for again at the
// click that starts the game: a page may only enter it at a click). A browser that keeps
// nothing for the page is told of once, and the game goes on as new each time.
const kept = (() => {
  let told = false;
  const storage = (use) => {
    try {
      return use(window.localStorage);
    } catch (error) {
      if (!told) console.warn(`hexavarion: the settings cannot be kept in this browser: ${error.message}`);
      told = true;
      return null;
    }
  };
  return {
    read: (name) => storage((s) => s.getItem(`hexavarion.${name}`)) === 'yes',
    write: (name, on) => storage((s) => s.setItem(`hexavarion.${name}`, on ? 'yes' : 'no')),
  };
})();
for (const change of ['fullscreenchange', 'webkitfullscreenchange']) {
  document.addEventListener(change, () => kept.write('fullscreen', fullscreenElement() !== null));
}
const marksButton = document.getElementById('colour-marks');
function showMarks() {
  const on = kept.read('colour-marks');
  marksButton.setAttribute('aria-pressed', String(on));
  // The title behind the prompt as the game will show it (the page's first paint has it, from
  // the script in its head), and the marks' pictures fetched ahead of the start.
  document.documentElement.classList.toggle('marks', on);
  if (on) loadMarks().catch(() => {});
}
marksButton.addEventListener('click', (event) => {
  event.currentTarget.blur();
  kept.write('colour-marks', !kept.read('colour-marks'));
  showMarks();
});
showMarks();

// F12's screenshot, from the program: its 320 x 200 picture scaled to 1600 x 1200 (each pixel
// 5 wide and 6 tall, as on the desktop), packed by the browser off the game's turn and
// offered as a download.
function saveScreenshot(rgb, width, height, name) {
  const picture = document.createElement('canvas');
  picture.width = width;
  picture.height = height;
  const pixels = picture.getContext('2d').createImageData(width, height);
  for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
    pixels.data.set([rgb[i], rgb[i + 1], rgb[i + 2], 255], j);
  }
  picture.getContext('2d').putImageData(pixels, 0, 0);
  const scaled = document.createElement('canvas');
  scaled.width = width * 5;
  scaled.height = height * 6;
  const context = scaled.getContext('2d');
  context.imageSmoothingEnabled = false;
  context.drawImage(picture, 0, 0, scaled.width, scaled.height);
  scaled.toBlob((png) => {
    if (!png) {
      console.warn('hexavarion: the screenshot could not be made');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(png);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
    console.log(`hexavarion: screenshot offered as a download: ${name}`);
  }, 'image/png');
}
const help = document.getElementById('how-to-play');
document.getElementById('help-link').addEventListener('click', (event) => {
  event.preventDefault();
  help.classList.toggle('open');
});
document.getElementById('help-close').addEventListener('click', (event) => {
  event.preventDefault();
  help.classList.remove('open');
});

// The keys of a touch screen hand the game what the keyboard's own keys do: the browser's key
// events, sent where SDL listens for them (the press, the character it types unless the press
// was taken, the release), so the host reads them as any key and the game, recordings and
// replays see an ordinary key. The keyboard's users have the real keys: these are left out of
// the tab order.
const keyEvents = {
  Escape: { key: 'Escape', code: 'Escape', keyCode: 27, charCode: 0 },
  Space: { key: ' ', code: 'Space', keyCode: 32, charCode: 32 },
  Enter: { key: 'Enter', code: 'Enter', keyCode: 13, charCode: 13 },
};
function pressKey({ key, code, keyCode, charCode }) {
  const send = (type, number) => canvas.dispatchEvent(new KeyboardEvent(type, {
    key, code, keyCode: number, charCode: type === 'keypress' ? number : 0, which: number, bubbles: true, cancelable: true,
  }));
  if (send('keydown', keyCode) && charCode) send('keypress', charCode);
  send('keyup', keyCode);
}
for (const button of document.querySelectorAll('#keys button')) {
  button.addEventListener('click', () => {
    if (page.state === 'running') pressKey(keyEvents[button.dataset.key]);
  });
}

// During play no gesture of the browser's own: the long press's menu, Safari's pinch.
for (const area of [screenArea, document.getElementById('keys')]) {
  area.addEventListener('contextmenu', (event) => event.preventDefault());
}
document.addEventListener('gesturestart', (event) => event.preventDefault());

// Offline: the service worker keeps every file of this build (service-worker.js), where the
// browser allows one (https, and http on 127.0.0.1 or localhost). It is registered once the
// page has all it needs (the program is ready), so that on a first visit it fetches what the
// page already has from the browser's cache, never the module a second time beside the page.
// A new build's worker waits until nothing is being played, then takes over, and the page
// loads anew from it: a page is always one build's, whole.
// A build's worker waits only until one page takes it: when another tab took it (or the
// browser dropped it) while this one played, it waits no more, and a plain reload loads
// whatever build now serves the page.
let updateWaiting = null;
function takeUpdate() {
  if (!updateWaiting || page.state === 'running') return false;
  if (updateWaiting.state !== 'installed') {
    updateWaiting = null;
    return false;
  }
  navigator.serviceWorker.addEventListener('controllerchange', () => location.reload(), { once: true });
  updateWaiting.postMessage('take over');
  return true;
}
function playAgain() {
  if (!takeUpdate()) location.reload();
}
// The files of the first visit, handed to the first worker (service-worker.js takes each
// whose hash is its build's) in a cache of their own.
async function handFilesToWorker() {
  const copies = [...forTheWorker];
  forTheWorker.clear();
  if (navigator.serviceWorker.controller) return;  // a worker serves the page: it has them
  try {
    const handed = await caches.open('hexavarion-handed');
    await Promise.all(copies.map(async ([name, copy]) => {
      const response = await copy;
      if (response) await handed.put(name, response);
    }));
  } catch {
    // nothing handed: the worker fetches its files itself
  }
}
function keepForOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    forTheWorker.clear();
    return;
  }
  handFilesToWorker().then(() => navigator.serviceWorker.register('service-worker.js')).then((registration) => {
    const noteWaiting = () => {
      // The first worker of a page takes no turn: there is nothing to replace.
      if (!registration.waiting || !navigator.serviceWorker.controller) return;
      updateWaiting = registration.waiting;
      takeUpdate();
    };
    // The browser looks for a new build at each visit, maybe before the page asks.
    const watch = (worker) => worker?.addEventListener('statechange', () => {
      if (worker.state === 'installed') noteWaiting();
    });
    noteWaiting();
    watch(registration.installing);
    registration.addEventListener('updatefound', () => watch(registration.installing));
  }, (error) => console.warn(`no offline play: ${error.message}`));
}

// The manifest (what installs the page) is named once the page has all it needs: a browser
// fetches it and the icon it names at once, which a first visit on a slow network would wait
// for beside the module.
function offerInstall() {
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.json';
  document.head.append(manifest);
}

function end(words) {
  page.state = 'ended';
  wakeLock?.release();
  showPrompt(words);
  cover.classList.remove('hidden');
}

function showEnd(status, output) {
  page.status = status;
  page.output = output;
  end(output.trim());
}

window.Module = {
  canvas,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  instantiateWasm: instantiateModule,
  getPreloadedPackage: (name) => {
    const data = programData;
    programData = null;
    return name === 'hexavarion.data' ? data : null;
  },
  onRuntimeInitialized: () => {
    page.state = 'ready';
    page.readyAt = performance.now();
    offerInstall();
    keepForOffline();
    if (clicked) start();
  },
  onGameEnd: showEnd,
  // Drawn at the page's next turn, not in the middle of the program's.
  onScreenshot: (...picture) => setTimeout(() => saveScreenshot(...picture), 0),
  onAbort: (what) => end(`the game stopped: ${what}`),
};
showPrompt();
loadProgram();
})();
