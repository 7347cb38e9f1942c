// Writes the page's icons for a home screen into the folder named by its
// one argument, each a PNG drawn here, so that the build needs no image
// from anywhere: a note on a green tile.
//
//   icon.png              512 pixels, the tile with rounded corners, clear
//                         around it (the manifest's "any" icon)
//   icon-maskable.png     512 pixels, opaque to every edge, the note well
//                         inside the circle of 40% of the size about the
//                         middle, which every mask keeps (the manifest's
//                         "maskable" icon)
//   apple-touch-icon.png  180 pixels, opaque, for the home screens that
//                         round the corners themselves and show a clear
//                         pixel as black
//
// Each pixel is the mean of 4 by 4 samples, so that edges are smooth at
// every size.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const dark = [0x0c, 0x12, 0x0c, 255];
const light = [0xb8, 0xdc, 0xb8, 255];
const clear = [0, 0, 0, 0];

// Whether (x, y) lies in the square from a to b with corners of radius r.
function rounded(x, y, a, b, r) {
  const cx = Math.min(Math.max(x, a + r), b - r);
  const cy = Math.min(Math.max(y, a + r), b - r);
  return x >= a && x < b && y >= a && y < b && (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
}

// The note, on a square of 512 units: its head, stem and flag.
function note(x, y) {
  const head = ((x - 210) / 74) ** 2 + ((y - 360) / 56) ** 2 <= 1;
  const stem = x >= 256 && x < 284 && y >= 128 && y <= 360;
  const flag = x >= 256 && x < 384 && y >= 128 && y < 184;
  return head || stem || flag;
}

// The colour at (x, y) of a square of 512 units: the tile with its dark
// frame, clear beyond its corners; or, full, the light tile to every
// edge with the note drawn at scale about the middle.
function colour(x, y, { full, scale }) {
  if (full) {
    return note(256 + (x - 256) / scale, 256 + (y - 256) / scale) ? dark : light;
  }
  if (!rounded(x, y, 0, 512, 96)) {
    return clear;
  }
  if (!rounded(x, y, 56, 456, 64)) {
    return dark;
  }
  return note(x, y) ? dark : light;
}

const samples = 4;

// The pixels of an icon size pixels square, as rows of red, green, blue
// and alpha, each row after its filter type 0.
function draw(size, style) {
  const raw = Buffer.alloc(size * (1 + 4 * size));
  for (let y = 0; y < size; y++) {
    const row = y * (1 + 4 * size);
    for (let x = 0; x < size; x++) {
      const sum = [0, 0, 0, 0];
      for (let sy = 0; sy < samples; sy++) {
        for (let sx = 0; sx < samples; sx++) {
          const c = colour((x + (sx + 0.5) / samples) * 512 / size, (y + (sy + 0.5) / samples) * 512 / size, style);
          // Colours weighed by their alpha, so that a clear sample darkens
          // nothing.
          for (let k = 0; k < 3; k++) {
            sum[k] += c[k] * c[3];
          }
          sum[3] += c[3];
        }
      }
      const alpha = sum[3] / (samples * samples);
      const pixel = sum.slice(0, 3).map((value) => (sum[3] === 0 ? 0 : Math.round(value / sum[3])));
      raw.set([...pixel, Math.round(alpha)], row + 1 + 4 * x);
    }
  }
  return raw;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) {
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) {
    c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  }
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

function png(size, style) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  // 8 bits a sample, colour with alpha, then the standard compression,
  // filters and no interlace.
  header.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(draw(size, style), { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const dir = process.argv[2];
fs.writeFileSync(path.join(dir, 'icon.png'), png(512, { full: false }));
// The note reaches 200 units from the middle; at 0.8 it keeps to 160,
// inside the 204.8 that every mask keeps.
fs.writeFileSync(path.join(dir, 'icon-maskable.png'), png(512, { full: true, scale: 0.8 }));
fs.writeFileSync(path.join(dir, 'apple-touch-icon.png'), png(180, { full: true, scale: 0.85 }));
