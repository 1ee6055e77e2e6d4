'use strict';
// The studio's page: the live screen over a WebSocket (pictures as binary messages, the rest as JSON),
// the inspector, the events, the scenario written and a scenario stepped through.
(function () {
  const $ = (id) => document.getElementById(id);
  const token = new URLSearchParams(location.search).get('token') || '';
  const screen = $('screen');
  const outline = $('outline');
  let socket = null;
  let info = { width: 320, height: 568, scale: 2 };
  let livePicture = null;      // the object URL of the newest live picture
  let stepping = null;         // the moment shown while stepping, or null for live
  let liveInspect = null;      // the live tree and state
  let treeFrames = [];         // each element line's frame and its row
  let written = { file: '', text: '' };
  let scenario = null;
  let chosenLine = null;
  let pointerHeld = false;
  let hoverPoint = null;       // where the pointer is over the screen, in points
  // Figures the benchmark reads: the bytes received, each click's time from its release to its new
  // screen drawn.
  const stats = { pictures: 0, bytes: 0, clicks: [], pendingClick: null };
  window.studioStats = stats;

  function send(message) {
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
  }

  function connect() {
    socket = new WebSocket('ws://' + location.host + '/live?token=' + encodeURIComponent(token));
    socket.binaryType = 'blob';
    socket.onopen = () => { $('connection').textContent = 'connected'; };
    socket.onclose = () => { $('connection').textContent = 'disconnected'; };
    socket.onmessage = (event) => {
      stats.bytes += typeof event.data === 'string' ? event.data.length : event.data.size;
      if (typeof event.data !== 'string') return showLivePicture(event.data);
      const message = JSON.parse(event.data);
      const handler = handlers[message.type];
      if (handler) handler(message);
    };
  }

  function showLivePicture(blob) {
    const url = URL.createObjectURL(blob);
    const previous = livePicture;
    livePicture = url;
    stats.pictures += 1;
    if (stepping) {
      if (previous) URL.revokeObjectURL(previous);
      return;
    }
    showPicture(url).then(() => {
      if (previous) URL.revokeObjectURL(previous);
      if (stats.pendingClick !== null) {
        requestAnimationFrame(() => {
          if (stats.pendingClick === null) return;
          stats.clicks.push(performance.now() - stats.pendingClick);
          stats.pendingClick = null;
        });
      }
    });
  }

  function showPicture(url) {
    const image = new Image();
    image.src = url;
    return image.decode().then(() => {
      screen.src = url;
      screen.style.width = (image.naturalWidth / info.scale) + 'px';
      screen.style.height = (image.naturalHeight / info.scale) + 'px';
      info.width = image.naturalWidth / info.scale;
      info.height = image.naturalHeight / info.scale;
    }, () => {});
  }

  const handlers = {
    hello(message) {
      info.scale = message.scale;
      $('device').textContent = message.device + ' · files in ' + message.out;
      const files = $('files');
      files.textContent = '';
      for (const file of message.files) {
        const option = document.createElement('option');
        option.value = option.textContent = file;
        files.appendChild(option);
      }
    },
    inspect(message) {
      liveInspect = message;
      if (!stepping) showInspector(message);
    },
    events(message) { addEvents(message.lines); },
    writing(message) {
      written = message;
      $('writing-file').textContent = message.file + (message.active ? ' (recording)' : '');
      $('writing').textContent = message.text;
      $('record').disabled = message.active;
      $('stop-record').disabled = !message.active;
      $('download').disabled = !message.text;
    },
    scenario(message) { showScenario(message); },
    moment(message) { showMoment(message); },
    error(message) { addEvents([message.message]); },
  };

  function addEvents(lines) {
    const box = $('events');
    for (const line of lines) {
      const row = document.createElement('div');
      row.textContent = line;
      box.appendChild(row);
    }
    while (box.childElementCount > 500) box.firstElementChild.remove();
    box.scrollTop = box.scrollHeight;
  }

  // The tree as `tree` prints it; the lines of accessibility elements (with a label) outline their frame.
  function showInspector(message) {
    const box = $('tree');
    box.textContent = '';
    treeFrames = [];
    for (const line of message.tree) {
      const row = document.createElement('div');
      row.textContent = line;
      const frame = /frame (\S+) (\S+) (\S+) (\S+)/.exec(line);
      if (frame && / label "/.test(line)) {
        row.className = 'element';
        const rect = frame.slice(1, 5).map(Number);
        treeFrames.push({ rect, row });
        row.addEventListener('mouseenter', () => showOutline(rect));
        row.addEventListener('mouseleave', () => showOutline(null));
      }
      box.appendChild(row);
    }
    $('state').textContent = JSON.stringify(message.state, null, 2);
    hover(hoverPoint);
  }

  function showOutline(rect) {
    if (!rect) {
      outline.hidden = true;
      return;
    }
    const k = screen.clientWidth / info.width;
    outline.hidden = false;
    outline.style.left = rect[0] * k + 'px';
    outline.style.top = rect[1] * k + 'px';
    outline.style.width = rect[2] * k + 'px';
    outline.style.height = rect[3] * k + 'px';
  }

  // A page point as a screen point.
  function pointOf(event) {
    const box = screen.getBoundingClientRect();
    return {
      x: (event.clientX - box.left) * info.width / box.width,
      y: (event.clientY - box.top) * info.height / box.height,
    };
  }

  // Hovering the screen marks the smallest element under the pointer in the tree.
  function hover(point) {
    hoverPoint = point;
    let found = null;
    for (const item of treeFrames) {
      const [x, y, w, h] = item.rect;
      item.row.classList.remove('hovered');
      if (point && point.x >= x && point.x < x + w && point.y >= y && point.y < y + h) {
        if (!found || w * h < found.rect[2] * found.rect[3]) found = item;
      }
    }
    if (found) found.row.classList.add('hovered');
    $('hover-label').textContent = found ? found.row.textContent.trim() : '';
  }

  screen.addEventListener('pointerdown', (event) => {
    if (stepping || event.button !== 0) return;
    event.preventDefault();
    screen.setPointerCapture(event.pointerId);
    pointerHeld = true;
    send({ type: 'down', ...pointOf(event) });
  });
  screen.addEventListener('pointermove', (event) => {
    const point = pointOf(event);
    if (pointerHeld) send({ type: 'move', ...point });
    hover(point);
  });
  screen.addEventListener('pointerup', (event) => {
    if (!pointerHeld) return;
    pointerHeld = false;
    stats.pendingClick = performance.now();
    send({ type: 'up', ...pointOf(event) });
  });
  screen.addEventListener('pointerleave', () => hover(null));

  const keys = new Set([' ', 'r', '1', '2', '3', 's', 'e', 't']);
  document.addEventListener('keydown', (event) => {
    const target = event.target;
    if (target && (target.tagName === 'INPUT' || target.tagName === 'SELECT' || target.tagName === 'TEXTAREA')) return;
    if (event.repeat || event.ctrlKey || event.metaKey || event.altKey || !keys.has(event.key)) return;
    event.preventDefault();
    if (!stepping) send({ type: 'key', key: event.key });
  });
  $('present').onclick = () => send({ type: 'key', key: ' ' });
  $('rotate').onclick = () => send({ type: 'key', key: 'r' });
  $('snapshot').onclick = () => send({ type: 'key', key: 's' });
  for (const button of document.querySelectorAll('button[data-key]')) {
    button.onclick = () => send({ type: 'key', key: button.dataset.key });
  }
  $('record').onclick = () => send({ type: 'record' });
  $('stop-record').onclick = () => send({ type: 'stop-record' });
  $('download').onclick = () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([written.text], { type: 'text/plain' }));
    link.download = written.file.split('/').pop() || 'studio.scenario';
    link.click();
  };
  $('copy-state').onclick = (event) => {
    event.preventDefault();
    navigator.clipboard.writeText($('state').textContent).catch(() => {});
  };
  $('open').onclick = () => send({ type: 'open', file: $('files').value });
  $('live').onclick = () => {
    stepping = null;
    chosenLine = null;
    markChosen();
    $('mode').className = '';
    $('mode-text').textContent = 'live';
    $('live').hidden = true;
    if (livePicture) showPicture(livePicture);
    if (liveInspect) showInspector(liveInspect);
    send({ type: 'live' });
  };

  function showScenario(message) {
    scenario = message;
    $('scenario-file').textContent = message.file;
    const box = $('lines');
    box.textContent = '';
    for (const line of message.lines) {
      const row = document.createElement('div');
      row.dataset.line = line.number;
      const problems = line.failures.concat(line.error ? [line.error] : []);
      row.className = problems.length ? 'failed' : line.played ? '' : 'unplayed';
      row.textContent = String(line.number).padStart(3) + (problems.length ? ' ✗ ' : '   ') + line.text;
      for (const problem of problems) {
        const note = document.createElement('span');
        note.className = 'message';
        note.textContent = problem;
        row.appendChild(note);
      }
      row.onclick = () => { chosenLine = line.number; markChosen(); send({ type: 'line', line: line.number }); };
      box.appendChild(row);
    }
    const time = $('time');
    time.max = message.duration;
    markChosen();
  }

  function markChosen() {
    for (const row of $('lines').children) row.classList.toggle('chosen', Number(row.dataset.line) === chosenLine);
  }

  function stepToTime(seconds) {
    const time = $('time');
    seconds = Math.max(0, Math.min(Number(time.max), seconds));
    time.value = seconds;
    $('time-text').textContent = seconds.toFixed(3) + ' s';
    chosenLine = null;
    markChosen();
    send({ type: 'time', seconds });
  }
  $('time').addEventListener('input', () => stepToTime(Number($('time').value)));
  const frame = 1 / 60;
  $('frame-back').onclick = () => stepToTime((Math.round(Number($('time').value) / frame) - 1) * frame);
  $('frame-on').onclick = () => stepToTime((Math.round(Number($('time').value) / frame) + 1) * frame);

  function showMoment(message) {
    stepping = message;
    $('mode').className = 'stepping';
    $('mode-text').textContent = message.line !== undefined
      ? 'after line ' + message.line + ' (' + message.time.toFixed(3) + ' s)'
      : 'at ' + message.time.toFixed(3) + ' s';
    $('live').hidden = false;
    showInspector(message);
    if (message.png) showPicture(message.png).then(() => { document.body.dataset.moment = String(++momentsShown); });
    else document.body.dataset.moment = String(++momentsShown);
  }
  let momentsShown = 0;

  connect();
})();
