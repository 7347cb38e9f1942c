// Writes the page's icon, for a home screen, to the PNG file named by its
// one argument: a note on a green tile, 512 pixels square, drawn here so
// that the build needs no image from anywhere.
import fs from 'node:fs';
import zlib from 'node:zlib';

const size = 512;
const dark = [0x0c, 0x12, 0x0c, 255];
const light = [0xb8, 0xdc, 0xb8, 255];
const clear = [0, 0, 0, 0];

// Whether (x, y) lies in the square from a to b with corners of radius r.
function rounded(x, y, a, b, r) {
  const cx = Math.min(Math.max(x, a + r), b - r);
  const cy = Math.min(Math.max(y, a + r), b - r);
  return x >= a && x < b && y >= a && y < b && (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
}

function colour(x, y) {
  if (!rounded(x, y, 0, size, 96)) {
    return clear;
  }
  if (!rounded(x, y, 56, size - 56, 64)) {
    return dark;
  }
  const head = ((x - 210) / 74) ** 2 + ((y - 360) / 56) ** 2 <= 1;
  const stem = x >= 256 && x < 284 && y >= 128 && y <= 360;
  const flag = x >= 256 && x < 384 && y >= 128 && y < 184;
  return head || stem || flag ? dark : light;
}

// Each row: filter type 0, then its pixels as red, green, blue, alpha.
const raw = Buffer.alloc(size * (1 + 4 * size));
for (let y = 0; y < size; y++) {
  const row = y * (1 + 4 * size);
  for (let x = 0; x < size; x++) {
    raw.set(colour(x, y), row + 1 + 4 * x);
  }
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

const header = Buffer.alloc(13);
header.writeUInt32BE(size, 0);
header.writeUInt32BE(size, 4);
// 8 bits a sample, colour with alpha, then the standard compression,
// filters and no interlace.
header.set([8, 6, 0, 0, 0], 8);
fs.writeFileSync(process.argv[2], Buffer.concat([
  Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
  chunk('IHDR', header),
  chunk('IDAT', zlib.deflateSync(raw, { level: 9 })),
  chunk('IEND', Buffer.alloc(0)),
]));
