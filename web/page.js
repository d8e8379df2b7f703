// The page around the game: the dimmed title until the first click, which starts the program
// (and with it the page's sound), the full-screen button and Alt+Enter, the colour marks and
// the settings kept in the browser, F12's screenshot, and the end.
// Everything but `Module` (the program's settings) and `hexavarion` stays in here, away from
// the names the program's script declares.
(() => {
'use strict';

const screenArea = document.getElementById('screen');
const canvas = document.getElementById('canvas');
const cover = document.getElementById('cover');
const title = document.getElementById('title');
const prompt = document.getElementById('prompt');

// What a check or a curious user can read of the page: 'loading', 'ready', 'running' or
// 'ended', when it became ready and was started (performance.now()), and at the end the exit
// status and the game's last words.
const page = { state: 'loading', readyAt: null, startedAt: null, status: null, output: '' };
window.hexavarion = page;

// The largest 4:3 box in the middle of the area, as the game draws its picture.
function fitTitle() {
  const width = Math.max(screenArea.clientWidth, 1);
  const height = Math.max(screenArea.clientHeight, 1);
  let w = width;
  let h = Math.floor(width * 3 / 4);
  if (width * 3 > height * 4) {
    h = height;
    w = Math.floor(height * 4 / 3);
  }
  Object.assign(title.style, {
    left: `${Math.floor((width - w) / 2)}px`, top: `${Math.floor((height - h) / 2)}px`,
    width: `${w}px`, height: `${h}px`,
  });
}
window.addEventListener('resize', fitTitle);
fitTitle();

let clicked = false;
function start() {
  if (page.state === 'ended') {
    location.reload();
    return;
  }
  clicked = true;
  if (page.state !== 'ready') {
    prompt.textContent = 'loading…';
    return;
  }
  page.state = 'running';
  page.startedAt = performance.now();
  cover.classList.add('hidden');
  canvas.focus();
  // The click may ask for the full screen, as the player left the page last time.
  if (kept.read('fullscreen') && !document.fullscreenElement) toggleFullscreen();
  // From the program's start-up: the title music is heard from its first note.
  Module.callMain(kept.read('colour-marks') ? ['--colour-marks'] : []);
}
cover.addEventListener('click', start);

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (screenArea.requestFullscreen) {
    screenArea.requestFullscreen().catch(() => {});
  }
}
document.getElementById('fullscreen').addEventListener('click', (event) => {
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
// The canvas follows the area's new size (the game redraws itself into it).
document.addEventListener('fullscreenchange', () => window.dispatchEvent(new Event('resize')));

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
document.addEventListener('fullscreenchange', () => kept.write('fullscreen', document.fullscreenElement !== null));
const marksButton = document.getElementById('colour-marks');
function showMarks() {
  const on = kept.read('colour-marks');
  marksButton.setAttribute('aria-pressed', String(on));
  // The title behind the prompt as the game will show it.
  title.src = on ? 'title-marks.png' : 'title.png';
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

// The end of a game: its last words, if any, over the title, and a click plays again.
function end(words) {
  page.state = 'ended';
  prompt.textContent = (words ? `${words}\n\n` : '') + 'click to play again';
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
  onRuntimeInitialized: () => {
    page.state = 'ready';
    page.readyAt = performance.now();
    if (clicked) start();
  },
  onGameEnd: showEnd,
  // Drawn at the page's next turn, not in the middle of the program's.
  onScreenshot: (...picture) => setTimeout(() => saveScreenshot(...picture), 0),
  onAbort: (what) => end(`the game stopped: ${what}`),
};
})();
