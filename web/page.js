// The page around the game: the dimmed title until the first click, which starts the program
// (and with it the page's sound), the full-screen button and Alt+Enter, and the end.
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
  // From the program's start-up: the title music is heard from its first note.
  Module.callMain([]);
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
  onAbort: (what) => end(`the game stopped: ${what}`),
};
})();
