// Binary data bound to ByteArray subclasses: each new instance starts with the bytes of its character
// (a fresh copy every time), read from position 0; a ByteArray subclass without a binding starts empty.
package {
  import lumio.display.MovieClip;
  import lumio.utils.ByteArray;

  public class embedded_bytes extends MovieClip {
    public function embedded_bytes() {
      var greeting:ByteArray = new Greeting();
      trace("greeting", greeting.length, greeting.position, greeting.readUTFBytes(greeting.length));
      greeting.writeUTFBytes("!");
      var again:ByteArray = new Greeting();
      trace("again", again.length, again.readUTFBytes(again.length));
      var raw:ByteArray = new RawBytes();
      trace("raw", raw.length, raw.readUnsignedByte(), raw.readUnsignedByte(), raw.readUnsignedByte());
      trace("unbound", new Unbound().length);
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class Greeting extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class RawBytes extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class Unbound extends ByteArray {}
}
