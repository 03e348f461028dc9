// lsc:no-strict: this test calls ByteArray's toJSON, which its prototype holds and its class does not declare.
// What the builtin block's script initialisers leave behind: every class bound to its name with its
// base, the constants written by the class and main-script initialisers, and the data-interface and
// encoding classes with their construction rules.
import lumio.net.ObjectEncoding;
import lumio.net.IDynamicPropertyOutput;
import lumio.net.IDynamicPropertyWriter;
import lumio.utils.*;
import lumio.errors.*;
import lumio.concurrent.*;
import vexcore.*;
import vexcore.getQualifiedClassName;
import vexcore.getQualifiedSuperclassName;

class Writer implements IDynamicPropertyWriter {
  public function writeDynamicProperties(o:Object, out:IDynamicPropertyOutput):void {}
}

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", getQualifiedClassName(e), e.errorID, e.message);
  }
}

// Each class of the main script and of the other scripts, with its base class.
var classes:Array = [Object, Class, Function, Namespace, Boolean, Number, int, uint, String, Array, Vector, Vector.<*>,
                     Vector.<int>, Vector.<uint>, Vector.<Number>, Math, Error, RangeError, ArgumentError, IOError,
                     EOFError, MemoryError, IllegalOperationError, Date, RegExp, JSON, XML, XMLList, QName, Proxy,
                     Dictionary, ObjectEncoding, Mutex, Condition, CompressionAlgorithm, ByteArray];
for each (var c:Class in classes) trace(getQualifiedClassName(c), getQualifiedSuperclassName(c));
// Interfaces have no base class.
trace("interfaces", getQualifiedClassName(IDataInput), getQualifiedClassName(IDataOutput),
      getQualifiedClassName(IDynamicPropertyOutput), getQualifiedClassName(IDynamicPropertyWriter),
      getQualifiedClassName(IExternalizable), getQualifiedSuperclassName(IDataInput));
trace("ByteArray implements", new ByteArray() is IDataInput, new ByteArray() is IDataOutput);

// Constants of the main script.
trace("values", NaN, Infinity, undefined, LUMIO10_FLAGS, HIDE_NSURI_METHODS, INCLUDE_BASES, INCLUDE_INTERFACES,
      INCLUDE_VARIABLES, INCLUDE_ACCESSORS, INCLUDE_METHODS, INCLUDE_METADATA, INCLUDE_CONSTRUCTOR, INCLUDE_TRAITS,
      USE_ITRAITS, HIDE_OBJECT);
trace("proxy namespace", lumio_proxy is Namespace, lumio_proxy.uri.length > 0);
// Constants of class initialisers.
trace("ObjectEncoding", ObjectEncoding.AMF0, ObjectEncoding.AMF3, ObjectEncoding.DEFAULT);
trace("CompressionAlgorithm", CompressionAlgorithm.ZLIB, CompressionAlgorithm.DEFLATE, CompressionAlgorithm.LZMA);
trace("lengths", Date.length, QName.length);

// The prototype functions a class initialiser installs are not enumerable.
function enumerable(o:Object):String {
  var names:Array = [];
  for (var k:String in o) names.push(k);
  return names.length + ":" + names;
}
trace("enumerable prototype names", enumerable(Object.prototype), enumerable(Array.prototype),
      enumerable(Vector.<int>.prototype), enumerable(Vector.<*>.prototype), enumerable(ByteArray.prototype),
      enumerable(QName.prototype), enumerable(Date.prototype));
trace("ByteArray toJSON", new ByteArray().toJSON("any"), ByteArray.prototype.toJSON(null), JSON.stringify([new ByteArray()]));

// Construction rules.
attempt("new ObjectEncoding", function():* { return new ObjectEncoding(); });
attempt("new JSON", function():* { return new JSON(); });
attempt("new CompressionAlgorithm", function():* { return getQualifiedClassName(new CompressionAlgorithm()); });
attempt("sealed CompressionAlgorithm", function():* { var o:* = new CompressionAlgorithm(); o.extra = 1; return o.extra; });
attempt("new Vector", function():* { return new Vector(); });

// The dynamic-property writer of ObjectEncoding: null until set, then that very object.
var writer:Writer = new Writer();
trace("writer before", ObjectEncoding.dynamicPropertyWriter);
ObjectEncoding.dynamicPropertyWriter = writer;
trace("writer set", ObjectEncoding.dynamicPropertyWriter === writer);
ObjectEncoding.dynamicPropertyWriter = null;
trace("writer cleared", ObjectEncoding.dynamicPropertyWriter);

// The compression names of ByteArray.
var bytes:ByteArray = new ByteArray();
bytes.writeUTFBytes("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
bytes.compress();
var zlibLength:uint = bytes.length;
bytes.uncompress();
bytes.deflate();
var deflateLength:uint = bytes.length;
bytes.inflate();
trace("compression", bytes.toString(), zlibLength > deflateLength);
attempt("uncompress gzip", function():* { bytes.uncompress("gzip"); return bytes.length; });
try {
  bytes.compress(null);
} catch (e:Error) {
  trace("compress null", e.errorID, e.message);
}
