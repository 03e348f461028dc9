// The developer tools' converter of a timeline clip, authored as nested symbols, into one packed
// tree-animation record (the layout TreeAnim plays). It walks the clip frame by frame; in each frame
// it visits the clip's children and, depth first, the children of group parts, and writes either a
// key frame (the whole tree) or an update frame (the values that differ). Two consecutive frames with
// the same tree signature (the image and group names, depth first) give an update frame, unless a
// part of the frame was not in the previous frame's table: then the frame is a key frame too, since
// an update frame can only change parts the last key frame made.
//
// A child C of a clip is an image part when its first child F holds exactly one child, a Shape named
// "instance..." (the part is named after F, the image it shows); any other C whose first child is a
// container is a group part (named after C, "instance12" shortened to "i12") scanned as a level of its
// own. The matrix and alpha are always C's.
package pondwick.graphics {
  import lumio.display.DisplayObject;
  import lumio.display.DisplayObjectContainer;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.geom.Matrix;
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;
  import lumio.utils.getQualifiedClassName;

  import quenby.utils.Console;

  public class TreeAnimScanner extends Sprite {
    // What a record can hold: names of one byte per character after a length byte, and a frame
    // table whose length is a uint16 of 4 bytes per frame.
    private static const MOST_NAME_LENGTH:int = 255;
    private static const MOST_CHARACTER_CODE:int = 255;
    private static const MOST_FRAMES:int = 16383;

    private static const IMAGE_PART:uint = 1;
    private static const GROUP_PART:uint = 2;

    public var writeDebug:Boolean = false;
    private var _animTimeline:Array;
    public var animFrame:Object;
    public var movieClipsLevel:Array;
    public var currentLevel:int = 0;
    public var movieClip:MovieClip;
    public var currentFrame:uint = 0;
    public var animationName:String = "";
    public var currTreeString:String = "";
    public var prevTreeString:String = "";
    public var animba:ByteArray;
    public var resultba:ByteArray;
    public var indexba:ByteArray;
    public var frameType:Boolean = false;
    public var ma:Number = 1;
    public var mb:Number = 0;
    public var mc:Number = 0;
    public var md:Number = 1;
    public var mx:Number = 0;
    public var my:Number = 0;
    // The part's opacity (the sprite's own `alpha` is the scanner's).
    public var partAlpha:Number = 1;
    public var writeBA:ByteArray;

    // Converts the whole clip; the record is left in `writeBA`, which stays empty when the clip or
    // the name does not fit a record (the console says why).
    public function scanTreeFullD(name:String, clip:*, rate:int, allKeyFrames:Boolean, keyFrames:Array):void {
      currTreeString = "";
      prevTreeString = "";
      animationName = name;
      currentLevel = 0;
      currentFrame = 0;
      _animTimeline = [];
      movieClipsLevel = [];
      animba = littleEndian();
      resultba = littleEndian();
      indexba = littleEndian();
      writeBA = littleEndian();
      writeDebug = false;
      var refusal:String = unfitName(name);
      if (refusal == null && clip is MovieClip && MovieClip(clip).totalFrames > MOST_FRAMES) {
        refusal = "has " + MovieClip(clip).totalFrames + " frames, more than the " + MOST_FRAMES + " a record holds";
      }
      if (refusal != null) {
        Console.instance.write("scan " + name + " refused: the animation " + refusal);
        return;
      }
      scanTreePartD(clip, "root", 0, allKeyFrames, keyFrames, -1, -1);
      writeBA.writeBytes(write8bitText(animationName));
      writeBA.writeByte(rate);
      writeBA.writeShort(indexba.length);
      writeBA.writeBytes(indexba);
      writeBA.writeInt(resultba.length);
      writeBA.writeBytes(resultba);
      Console.instance.write("scan " + name + " / " + writeBA.length);
    }

    private static function littleEndian():ByteArray {
      var bytes:ByteArray = new ByteArray();
      bytes.endian = Endian.LITTLE_ENDIAN;
      return bytes;
    }

    // Why a name cannot be a record's name, or null when it can.
    private static function unfitName(name:String):String {
      if (name.length > MOST_NAME_LENGTH) return "name has " + name.length + " characters, more than the " + MOST_NAME_LENGTH + " a record holds";
      for (var i:int = 0; i < name.length; ++i) {
        if (name.charCodeAt(i) > MOST_CHARACTER_CODE) return "name holds the character code " + name.charCodeAt(i) + ", above the " + MOST_CHARACTER_CODE + " a record holds";
      }
      return null;
    }

    public function scanTreePartD(clip:*, levelName:String, frameNumber:int, allKeyFrames:Boolean, keyFrames:Array, firstFrame:int,
                                  lastFrame:int):void {
      var handled:String = levelName;
      try {
        movieClipsLevel[currentLevel] = movieClip;
        currentLevel += 1;
        movieClip = MovieClip(clip);
        handled = movieClip.name;
        var root:Boolean = levelName == "root";
        var first:int = 0;
        var last:int = 0;
        if (root && firstFrame == -1 && lastFrame == -1) {
          last = movieClip.totalFrames - 1;
          movieClip.gotoAndStop(1);
        } else if (root) {
          first = firstFrame;
          last = lastFrame;
          movieClip.gotoAndStop(firstFrame + 1);
        }
        for (var n:int = first; n <= last; ++n) {
          if (root) startFrame(n, allKeyFrames, keyFrames);
          var container:DisplayObjectContainer = movieClip as DisplayObjectContainer;
          if (container == null) {
            if (writeDebug) Console.instance.write("movieClip not container:" + movieClip.name);
            continue;
          }
          for (var i:int = 0; i < container.numChildren; ++i) {
            var child:DisplayObject = container.getChildAt(i);
            if (child == null) continue;
            handled = child.name;
            var kind:uint = partKind(child);
            if (kind == IMAGE_PART) {
              scanObject(child, DisplayObjectContainer(DisplayObjectContainer(child).getChildAt(0)).name, IMAGE_PART);
            } else if (kind == GROUP_PART) {
              scanObject(child, groupName(child), GROUP_PART);
              scanTreePartD(child, "sub", -1, false, null, -1, -1);
            }
          }
          if (movieClip.currentFrame < movieClip.totalFrames) movieClip.nextFrame();
          else movieClip.gotoAndStop(1);
          if (root) endFrame();
        }
        if (!root) {
          currentLevel -= 1;
          movieClip = movieClipsLevel[currentLevel] as MovieClip;
          if (frameType) animba.writeByte(99);
        }
      } catch (error:Error) {
        Console.instance.write("node scan ERROR:" + currentFrame + " / " + handled + " / ");
        // The group's level is closed all the same, so the record stays readable and the enclosing
        // level goes on with its own clip.
        if (levelName != "root" && movieClip == clip) {
          currentLevel -= 1;
          movieClip = movieClipsLevel[currentLevel] as MovieClip;
          if (frameType) animba.writeByte(99);
        }
      }
    }

    // The part kind of a child: an image, a group, or 0 for a child that adds no part. A child that
    // is not a container raises an error, which ends its level's scan.
    private static function partKind(child:DisplayObject):uint {
      var holder:DisplayObjectContainer = DisplayObjectContainer(child);
      if (holder.numChildren == 0) return 0;
      var first:DisplayObjectContainer = holder.getChildAt(0) as DisplayObjectContainer;
      if (first == null) return 0;
      if (first.numChildren == 1) {
        var only:DisplayObject = first.getChildAt(0);
        if (only != null && only.name.substr(0, 8) == "instance" && getQualifiedClassName(only) == "lumio.display::Shape") return IMAGE_PART;
      }
      return GROUP_PART;
    }

    private static function groupName(child:DisplayObject):String {
      return child.name.substr(0, 8) == "instance" ? "i" + child.name.substr(8) : child.name;
    }

    private function startFrame(n:int, allKeyFrames:Boolean, keyFrames:Array):void {
      animFrame = {};
      if (allKeyFrames) {
        prevTreeString = "-";
        currTreeString = "+";
        frameType = true;
      } else {
        prevTreeString = currTreeString;
        currTreeString = "";
        scanTreeStringD(movieClip);
        frameType = currTreeString != prevTreeString;
        if (keyFrames != null) {
          for each (var listed:* in keyFrames) {
            if (listed == n) {
              prevTreeString += "-";
              frameType = true;
            }
          }
        }
        if (!frameType && !knownParts(movieClip, _animTimeline[currentFrame - 1])) frameType = true;
      }
      if (writeDebug) Console.instance.write("-------start frame: " + n + " / " + (currentLevel - 1) + " / " + currentFrame + " --------");
      indexba.writeInt(resultba.position);
    }

    // Whether every part of the clip's tree has a record of its kind in the previous frame's table.
    private static function knownParts(clip:DisplayObjectContainer, previous:Object):Boolean {
      if (previous == null) return false;
      for (var i:int = 0; i < clip.numChildren; ++i) {
        var child:DisplayObject = clip.getChildAt(i);
        if (child == null || !(child is DisplayObjectContainer)) continue;
        var kind:uint = partKind(child);
        if (kind == 0) continue;
        var name:String = kind == IMAGE_PART ? DisplayObjectContainer(DisplayObjectContainer(child).getChildAt(0)).name : groupName(child);
        var record:Object = previous[name];
        if (record == null || record.kind != kind) return false;
        if (kind == GROUP_PART && !knownParts(DisplayObjectContainer(child), previous)) return false;
      }
      return true;
    }

    private function endFrame():void {
      resultba.writeByte(frameType ? 0 : 1);
      resultba.writeBytes(animba);
      if (frameType) resultba.writeByte(98);
      animba = littleEndian();
      _animTimeline[currentFrame] = animFrame;
      currentFrame += 1;
    }

    // The part's entry of the current frame: the whole part in a key frame; in an update frame its
    // opacity where it changed since the previous frame, and each matrix value once it has left the
    // value of the last key frame that wrote it (then in every later update frame), closed by 9.
    public function scanObject(child:DisplayObject, name:String, kind:uint):void {
      var m:Matrix = child.transform.matrix;
      ma = m.a;
      mb = m.b;
      mc = m.c;
      md = m.d;
      mx = m.tx;
      my = m.ty;
      partAlpha = child.alpha;
      var record:Object = {"kind": kind};
      animFrame[name] = record;
      if (frameType) {
        scanKfData(kind, name);
        return;
      }
      var previous:Object = _animTimeline[currentFrame - 1][name];
      if (writeDebug) Console.instance.writeln("UF op:" + kind + " [" + name + "]");
      var previousAlpha:Number = previous.p == undefined ? 1 : Number(previous.p);
      if (partAlpha != previousAlpha) {
        record.p = partAlpha;
        animba.writeByte(10);
        animba.writeFloat(partAlpha);
        if (writeDebug) Console.instance.writeln(" p:" + partAlpha);
      }
      var values:Array = [ma, mb, mc, md, mx, my];
      var keys:Array = ["a", "b", "c", "d", "x", "y"];
      for (var v:int = 0; v < 6; ++v) {
        for (var k:int = int(currentFrame) - 1; k >= 0; --k) {
          var table:Object = _animTimeline[k];
          if (table == null || table[name] == undefined) break;
          var held:* = table[name][keys[v]];
          if (held == undefined || held == values[v]) continue;
          record[keys[v]] = values[v];
          animba.writeByte(11 + v);
          animba.writeFloat(values[v]);
          if (writeDebug) Console.instance.writeln(" " + keys[v] + ":" + values[v]);
          break;
        }
      }
      animba.writeByte(9);
      if (writeDebug) Console.instance.writeln("\n");
    }

    public function scanKfData(kind:uint, name:String):void {
      animba.writeByte(kind);
      if (kind == IMAGE_PART) animba.writeBytes(write8bitText(name));
      var record:Object = animFrame[name];
      var values:Array = [ma, mb, mc, md, mx, my];
      var keys:Array = ["a", "b", "c", "d", "x", "y"];
      for (var v:int = 0; v < 6; ++v) {
        animba.writeFloat(values[v]);
        record[keys[v]] = values[v];
      }
      if (writeDebug) {
        Console.instance.writeln("KF op:" + kind + " [" + name + "] a:" + ma + " b:" + mb + " c:" + mc + " d:" + md + " x:" + mx + " y:" + my);
      }
      if (partAlpha != 1) {
        record.p = partAlpha;
        animba.writeByte(10);
        animba.writeFloat(partAlpha);
        if (writeDebug) Console.instance.writeln(" p:" + partAlpha);
      }
      if (writeDebug) Console.instance.writeln("\n");
    }

    // The clip's tree signature: image and group names depth first, each closed by ";".
    public function scanTreeStringD(clip:*):void {
      var container:DisplayObjectContainer = clip as DisplayObjectContainer;
      if (container == null) return;
      var count:int = container.numChildren;
      var grandchildName:String = "";
      var className:String = null;
      for (var i:int = 0; i < count; ++i) {
        try {
          var child:DisplayObjectContainer = DisplayObjectContainer(container.getChildAt(i));
          var first:DisplayObjectContainer = DisplayObjectContainer(child.getChildAt(0));
          if (first.numChildren == 1) {
            grandchildName = first.getChildAt(0).name;
            className = getQualifiedClassName(first.getChildAt(0));
          }
          if ((grandchildName.substr(0, 8) == "instance" || grandchildName == "") && className == "lumio.display::Shape") {
            currTreeString += first.name + ";";
          } else {
            currTreeString += child.name + ";";
            scanTreeStringD(child);
          }
        } catch (error:Error) {
          // A child that is no container, or holds none, adds nothing.
        }
      }
    }

    public function write8bitText(text:String):ByteArray {
      var bytes:ByteArray = littleEndian();
      bytes.writeByte(text.length);
      for (var i:int = 0; i < text.length; ++i) bytes.writeByte(text.charCodeAt(i));
      return bytes;
    }
  }
}
