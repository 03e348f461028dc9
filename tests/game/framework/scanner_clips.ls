// The scanner on timeline clips composed by lmvc (scanner_clips.json): a clip of six frames holding an
// image part, a group (a clip of three frames of its own: an image part and a nested arm part) and
// a second image part that is removed and placed again, with moves, skews, scales and alphas; each
// part shows an image of its own (parts of one name share one image). Its
// record, installed as a collection, is played by a tree-animation player frame by frame, and each
// decoded tree must equal the clip's own tree at that frame: kinds, names, the matrix and alpha of
// every part, depth first. Then the kinds of the frames written, forced key frames and refusals; and
// a clip whose third frame has the second one's signature but a part of another name (a group whose
// image holds two shapes, placed again under a new name): that frame is written as a key frame.
package {
  import lumio.display.DisplayObject;
  import lumio.display.DisplayObjectContainer;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.geom.Matrix;
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;

  import pondwick.core.DataSaverBin;
  import pondwick.core.ImageCollections;
  import pondwick.core.SRoot;
  import pondwick.graphics.TreeAnim;
  import pondwick.graphics.TreeAnimScanner;
  import quenby.utils.Console;
  import skylark.display.Quad;

  public class scanner_clips extends MovieClip {
    public var anim:MovieClip;
    public var odd:MovieClip;
    private var _anim:MovieClip;

    public function scanner_clips() {
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      removeEventListener(Event.ENTER_FRAME, onFrame);
      DataSaverBin.instance.init();
      Console.echo = true;
      new SRoot();
      _anim = MovieClip(getChildByName("anim"));
      var scanner:TreeAnimScanner = new TreeAnimScanner();
      rewind();
      scanner.scanTreeFullD("clip", _anim, 1, false, null);
      var clipRecord:ByteArray = scanner.writeBA;
      trace("frame kinds:", kinds(clipRecord));
      rewind();
      scanner.scanTreeFullD("clip_keyed", _anim, 0, false, [1, 5]);
      var keyed:ByteArray = scanner.writeBA;
      trace("frame kinds with frames 1 and 5 forced:", kinds(keyed));
      rewind();
      scanner.scanTreeFullD("clip_all", _anim, 0, true, null);
      trace("frame kinds of all key frames:", kinds(scanner.writeBA), scanner.prevTreeString, scanner.currTreeString);
      rewind();
      scanner.scanTreeFullD(new Array(257).join("n"), _anim, 0, false, null);
      trace("record of a long name:", scanner.writeBA.length, "bytes");
      scanner.scanTreeFullD("\u017e\u00e1ba", _anim, 0, false, null);
      trace("record of a name above U+00FF:", scanner.writeBA.length, "bytes");
      _anim = odd;
      rewind();
      scanner.scanTreeFullD("odd", _anim, 0, false, null);
      var oddRecord:ByteArray = scanner.writeBA;
      trace("frame kinds of a new name under the same signature:", kinds(oddRecord), scanner.prevTreeString);
      install([clipRecord, keyed, oddRecord]);
      compare("odd");
      _anim = anim;
      compare("clip");
      compare("clip_keyed");
    }

    // Every clip of the tree back at its first frame, stopped, as the scanner moves them itself.
    private function rewind():void {
      _anim.gotoAndStop(1);
      eachClip(_anim, function (clip:MovieClip):void { clip.gotoAndStop(1); });
    }

    private static function eachClip(container:DisplayObjectContainer, visit:Function):void {
      for (var i:int = 0; i < container.numChildren; ++i) {
        var clip:MovieClip = container.getChildAt(i) as MovieClip;
        if (clip == null) continue;
        visit(clip);
        eachClip(clip, visit);
      }
    }

    // The kind of each frame of a record: K key, u update.
    private static function kinds(record:ByteArray):String {
      record.endian = Endian.LITTLE_ENDIAN;
      record.position = 0;
      var nameLength:int = record.readUnsignedByte();
      record.position = 2 + nameLength;
      var frames:int = record.readUnsignedShort() / 4;
      var offsets:Array = [];
      for (var k:int = 0; k < frames; ++k) offsets.push(record.readInt());
      record.position += 4;
      var data:int = record.position;
      var text:String = "";
      for each (var offset:int in offsets) text += record[data + offset] == 0 ? "K" : "u";
      return text;
    }

    // The records as the fast-memory collection, each a tag-3 record, padded to fast memory's least block.
    private static function install(records:Array):void {
      var store:DataSaverBin = DataSaverBin.instance;
      var block:ByteArray = new ByteArray();
      block.endian = Endian.LITTLE_ENDIAN;
      for each (var record:ByteArray in records) {
        block.writeByte(3);
        block.writeBytes(record);
      }
      block.writeByte(2);
      block.writeByte(3);
      block.writeUTFBytes("pad");
      block.writeInt(1024);
      block.length += 1024;
      store.memoryba = block;
      ImageCollections.instance.indexMemoryD();
    }

    private function compare(name:String):void {
      var images:Object = {"cba": new Quad(10, 6), "cbb": new Quad(10, 6), "ruka": new Quad(4, 12), "noha": new Quad(4, 12)};
      for (var key:String in images) images[key].name = key;
      var player:TreeAnim = new TreeAnim();
      player.setTargetAssets(null, images);
      player.changeTimeline(name, 0);
      rewind();
      for (var k:int = 0; k < player.totalFrames; ++k) {
        if (k > 0) player.gotoAndStop(k);
        var decoded:Array = [];
        decodedTree(player, 0, decoded);
        var own:Array = [];
        clipTree(_anim, 0, own);
        advance(_anim);
        var same:Boolean = decoded.length == own.length;
        for (var i:int = 0; same && i < own.length; ++i) same = close(decoded[i], own[i]);
        trace(name, "frame", k, same ? "equals the clip's " + own.length + " parts" : "differs:\n  " + decoded.join("\n  ") + "\nclip:\n  " + own.join("\n  "));
      }
    }

    // The clip's parts as the scanner classifies them, with their own matrices and alphas.
    private static function clipTree(clip:DisplayObjectContainer, depth:int, out:Array):void {
      for (var i:int = 0; i < clip.numChildren; ++i) {
        var child:DisplayObjectContainer = clip.getChildAt(i) as DisplayObjectContainer;
        var first:DisplayObjectContainer = child != null && child.numChildren > 0 ? child.getChildAt(0) as DisplayObjectContainer : null;
        if (first == null) continue;
        var image:Boolean = first.numChildren == 1 && first.getChildAt(0).name.indexOf("instance") == 0;
        var m:Matrix = child.transform.matrix;
        out.push([depth, image ? first.name : "group", m.a, m.b, m.c, m.d, m.tx, m.ty, child.alpha]);
        if (!image) clipTree(child, depth + 1, out);
      }
    }

    // The scanner's advance: nested clips first, one frame each, wrapping; then the clip itself.
    private static function advance(clip:MovieClip):void {
      eachDirectClip(clip);
      if (clip.currentFrame < clip.totalFrames) clip.nextFrame();
      else clip.gotoAndStop(1);
    }

    private static function eachDirectClip(container:DisplayObjectContainer):void {
      for (var i:int = 0; i < container.numChildren; ++i) {
        var clip:MovieClip = container.getChildAt(i) as MovieClip;
        if (clip == null || clip.numChildren == 0 || !(clip.getChildAt(0) is DisplayObjectContainer)) continue;
        var first:DisplayObjectContainer = DisplayObjectContainer(clip.getChildAt(0));
        if (first.numChildren == 1 && first.getChildAt(0).name.indexOf("instance") == 0) continue;
        advance(clip);
      }
    }

    private static function decodedTree(container:skylark.display.DisplayObjectContainer, depth:int, out:Array):void {
      for (var i:int = 0; i < container.numChildren; ++i) {
        var part:skylark.display.DisplayObject = container.getChildAt(i);
        var m:Matrix = part.transformationMatrix;
        var group:skylark.display.DisplayObjectContainer = part as skylark.display.DisplayObjectContainer;
        out.push([depth, group != null ? "group" : part.name, m.a, m.b, m.c, m.d, m.tx, m.ty, part.alpha]);
        if (group != null) decodedTree(group, depth + 1, out);
      }
    }

    private static function close(a:Array, b:Array):Boolean {
      if (a[0] != b[0] || a[1] != b[1]) return false;
      for (var i:int = 2; i < a.length; ++i) if (Math.abs(Number(a[i]) - Number(b[i])) > 1e-4) return false;
      return true;
    }
  }
}
