// What the browser tests read off a screenshot, from its own pixels: a PNG
// decoded (8-bit RGB or RGBA, any filter, no interlace), where the game's view
// is on it, and where a shape of a given colour is.
import zlib from 'node:zlib';

export function decodePng(buffer) {
  const sig = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (!sig.every((b, i) => buffer[i] === b)) throw new Error('not a PNG');
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at), type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6))
        throw new Error(`a PNG this reader does not take (depth ${depth}, colour ${colour}, interlace ${interlace})`);
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels, rgba = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0, b = prev[x], c = x >= channels ? prev[x - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) rgba[(y * width + x) * 4 + k] = line[x * channels + k];
      rgba[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, rgba };
}

export function pixel(image, x, y) {
  const i = (y * image.width + x) * 4;
  return [image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]];
}

const near = (p, q, tolerance) => Math.abs(p[0] - q[0]) <= tolerance && Math.abs(p[1] - q[1]) <= tolerance &&
  Math.abs(p[2] - q[2]) <= tolerance;

// Where the game's view is drawn, in screenshot pixels: its left and right
// edges where rows through the middle third leave the bars' colour (the
// left edge's pixel at mid height), its top and bottom where the middle
// column does. Lines the page shows over the view (a notice) do not move it.
export function viewBox(image, tolerance = 6) {
  const bar = pixel(image, 0, Math.floor(image.height / 2));
  const other = (x, y) => !near(pixel(image, x, y), bar, tolerance);
  let left = image.width, right = -1, top = image.height, bottom = -1;
  for (let y = Math.floor(image.height / 3); y < Math.ceil((2 * image.height) / 3); ++y) {
    for (let x = 0; x < image.width; ++x) {
      if (!other(x, y)) continue;
      left = Math.min(left, x);
      right = Math.max(right, x);
    }
  }
  for (let y = 0; y < image.height; ++y) {
    for (let dx = -2; dx <= 2; ++dx) {
      if (!other(Math.floor(image.width / 2) + dx, y)) continue;
      top = Math.min(top, y);
      bottom = Math.max(bottom, y);
    }
  }
  return right < 0 || bottom < 0 ? null : { left, top, right: right + 1, bottom: bottom + 1 };
}

// The box (and its centre) of every pixel inside `box` whose colour `test`
// accepts, and how many those are; null when none is.
export function findShape(image, test, box = { left: 0, top: 0, right: image.width, bottom: image.height }) {
  let count = 0, left = Infinity, right = -1, top = Infinity, bottom = -1;
  for (let y = box.top; y < box.bottom; ++y) {
    for (let x = box.left; x < box.right; ++x) {
      if (!test(pixel(image, x, y))) continue;
      ++count;
      left = Math.min(left, x);
      right = Math.max(right, x);
      top = Math.min(top, y);
      bottom = Math.max(bottom, y);
    }
  }
  if (!count) return null;
  return { x: (left + right + 1) / 2, y: (top + bottom + 1) / 2, count, left, top, right: right + 1, bottom: bottom + 1 };
}
