// lumio.utils.ByteArray, as far as the libraries use it: a growable byte buffer with a position,
// big-endian by default, the typed reads and writes of 8, 16, 32 and 64 bits, and copies between arrays.
"use strict";

class ByteArray {
  constructor() {
    this._view = new DataView(new ArrayBuffer(16));
    this._length = 0;
    this.position = 0;
    this.endian = "bigEndian";
  }

  get length() { return this._length; }
  set length(value) {
    this._reserve(value);
    this._length = value;
    if (this.position > value) this.position = value;
  }
  get bytesAvailable() { return Math.max(0, this._length - this.position); }

  _reserve(size) {
    if (size <= this._view.byteLength) return;
    let capacity = this._view.byteLength;
    while (capacity < size) capacity *= 2;
    const grown = new Uint8Array(capacity);
    grown.set(new Uint8Array(this._view.buffer, 0, this._length));
    this._view = new DataView(grown.buffer);
  }

  _write(size, store) {
    this._reserve(this.position + size);
    store(this._view, this.position, this.endian === "littleEndian");
    this.position += size;
    if (this.position > this._length) this._length = this.position;
  }

  _read(size, load) {
    if (this.position + size > this._length) throw new RangeError("Error #2030: End of file was encountered.");
    const value = load(this._view, this.position, this.endian === "littleEndian");
    this.position += size;
    return value;
  }

  writeByte(value) { this._write(1, (v, at) => v.setInt8(at, value << 24 >> 24)); }
  readByte() { return this._read(1, (v, at) => v.getInt8(at)); }
  readUnsignedByte() { return this._read(1, (v, at) => v.getUint8(at)); }
  writeShort(value) { this._write(2, (v, at, little) => v.setInt16(at, value << 16 >> 16, little)); }
  readShort() { return this._read(2, (v, at, little) => v.getInt16(at, little)); }
  readUnsignedShort() { return this._read(2, (v, at, little) => v.getUint16(at, little)); }
  writeInt(value) { this._write(4, (v, at, little) => v.setInt32(at, value | 0, little)); }
  readInt() { return this._read(4, (v, at, little) => v.getInt32(at, little)); }
  writeUnsignedInt(value) { this._write(4, (v, at, little) => v.setUint32(at, value >>> 0, little)); }
  readUnsignedInt() { return this._read(4, (v, at, little) => v.getUint32(at, little)); }
  writeFloat(value) { this._write(4, (v, at, little) => v.setFloat32(at, value, little)); }
  readFloat() { return this._read(4, (v, at, little) => v.getFloat32(at, little)); }
  writeDouble(value) { this._write(8, (v, at, little) => v.setFloat64(at, value, little)); }
  readDouble() { return this._read(8, (v, at, little) => v.getFloat64(at, little)); }
  // The bytes of another array from offset, length of them (0: all that follow), at the position.
  writeBytes(bytes, offset = 0, length = 0) {
    const count = length === 0 ? bytes._length - offset : length;
    const source = new Uint8Array(bytes._view.buffer, offset, count).slice();
    this._reserve(this.position + count);
    new Uint8Array(this._view.buffer).set(source, this.position);
    this.position += count;
    if (this.position > this._length) this._length = this.position;
  }
  readBytes(bytes, offset = 0, length = 0) {
    const count = length === 0 ? this.bytesAvailable : length;
    if (this.position + count > this._length) throw new RangeError("Error #2030: End of file was encountered.");
    const saved = bytes.position;
    bytes.position = offset;
    bytes.writeBytes(this, this.position, count);
    bytes.position = saved;
    this.position += count;
  }
  clear() { this.length = 0; this.position = 0; }
}

module.exports = { ByteArray };
