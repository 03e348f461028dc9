// Math's float-bits functions: the bits of the float nearest to a Number, and the float of given
// bits widened, against the float conversions of a ByteArray (which keep the bits through memory),
// at the float range's edges: signed zeros, subnormals and their ties, the least normal float and the
// tie below it, mantissa ties to even, the largest float and the least magnitude rounding to
// infinity, infinities and NaNs (every NaN gives the quiet NaN's bits). Arguments computed by shifts
// and bit operations (before which compiled code looks no Math class up), arguments of other types
// (the generic call), and the functions are found only in their namespace.
import lumio.utils.ByteArray;
import lumio.utils.lumio_float_bits;

function show(value:Number):String {
  return value == 0 && 1 / value < 0 ? "-0" : String(value);
}

function hex(bits:int):String {
  return "0x" + uint(bits).toString(16).toUpperCase();
}

var memory:ByteArray = new ByteArray();

function memoryBits(x:Number):int {
  memory.position = 0;
  memory.writeFloat(x);
  memory.position = 0;
  return memory.readInt();
}

function memoryFloat(bits:int):Number {
  memory.position = 0;
  memory.writeInt(bits);
  memory.position = 0;
  return memory.readFloat();
}

var numbers:Vector.<Number> = new <Number>[0, -0, 1, -1, 1.5, 0.1, -1 / 3, 1.401298464324817e-45,
    7.006492321624085e-46, 2.1019476964872256e-45, 5e-324, -1e-40, 1.1754942807573643e-38,
    1.1754943508222875e-38, 1.0000000596046448, 1.0000001788139343, 3.4028234663852886e38,
    3.4028235677973362e38, 3.4028235677973366e38, -1e39, Infinity, -Infinity];
for each (var x:Number in numbers) {
  var bits:int = Math.lumio_float_bits::float32Bits(x);
  var back:Number = Math.lumio_float_bits::float32FromBits(bits);
  trace(show(x), hex(bits), show(back), "as memory", bits == memoryBits(x) && show(back) == show(memoryFloat(bits)));
}
trace("NaN", hex(Math.lumio_float_bits::float32Bits(NaN)), hex(Math.lumio_float_bits::float32Bits(-NaN)));

var patterns:Vector.<int> = new <int>[0, int(0x80000000), 1, int(0x807FFFFF), 0x00800000, 0x3F800000,
    0x7F7FFFFF, 0x7F800000, int(0xFF800000), 0x7FC00000, 0x7F800001, -1];
for each (var pattern:int in patterns) {
  var value:Number = Math.lumio_float_bits::float32FromBits(pattern);
  var same:Boolean = value != value ? memoryFloat(pattern) != memoryFloat(pattern) : show(value) == show(memoryFloat(pattern));
  trace(hex(pattern), show(value), "as memory", same);
}

// Arguments of shifts and bit operations: the fast reciprocal root's estimate of pi, an uint shift
// converted to an int, and another Math function over a bit operation.
var pi:int = Math.lumio_float_bits::float32Bits(Math.PI);
trace("bit operations", show(Math.lumio_float_bits::float32FromBits(0x5F3759DF - (pi >> 1))),
      show(Math.lumio_float_bits::float32FromBits(pi << 1 >>> 1)), show(Math.abs((pi & 0xFF) ^ -3)));

// The generic call: a String and an uint converted, the functions called as values.
var text:* = "1.5";
var big:Number = 4294967296 + 0x3F800000;
var bitsOf:Function = Math.lumio_float_bits::float32Bits;
var floatOf:Function = Math.lumio_float_bits::float32FromBits;
trace("converted", hex(Math.lumio_float_bits::float32Bits(text)), show(Math.lumio_float_bits::float32FromBits(big)),
      "as values", hex(bitsOf(0.5)), show(floatOf(0x40000000)));
trace("outside the namespace", "float32Bits" in Math, "float32FromBits" in Math);
