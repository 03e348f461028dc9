// Records written by python's struct (tree_records.py, beside the movie as the collection "treetests")
// decoded by the tree-animation player frame after frame: the tree it shows (parts depth first, their
// kinds, names, matrices and alphas) against the trees the writer worked out, treetests.txt. Nested
// groups with opacity, rotated and scaled images with pivots, update frames that move, turn and fade
// parts, one that changes nothing, an image given only its alpha (back at its key-frame place), a
// second key frame of another tree, a key frame that is only its end; then the callbacks for the parts
// placed and changed, and two players sharing one image dictionary.
package {
  import lumio.display.Sprite;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.geom.Matrix;

  import pondwick.core.AppBase;
  import pondwick.core.DataSaverBin;
  import pondwick.core.ImageCollections;
  import pondwick.core.SRoot;
  import pondwick.graphics.TreeAnim;
  import skylark.display.DisplayObject;
  import skylark.display.DisplayObjectContainer;
  import skylark.display.Quad;

  public class treeanim_records extends Sprite {
    private var _images:Object = {};

    public function treeanim_records() {
      DataSaverBin.instance.init();
      new SRoot();
      ImageCollections.instance.loadCollectionD("treetests");
      var lines:Array = expectedLines();
      var player:TreeAnim = new TreeAnim();
      var i:int = 0;
      while (i < lines.length) {
        var words:Array = String(lines[i]).split(" ");
        i += 1;
        if (words[0] == "image") {
          var image:Quad = new Quad(Number(words[4]), Number(words[5]), parseInt(words[6], 16));
          image.name = words[1];
          image.pivotX = Number(words[2]);
          image.pivotY = Number(words[3]);
          _images[words[1]] = image;
          player.setTargetAssets(null, _images);
        } else if (words[0] == "frame") {
          var frame:int = int(words[2]);
          if (frame == 0) player.changeTimeline(words[1], 0);
          else player.gotoAndStop(frame);
          var shown:Array = [];
          dump(player, 0, shown);
          var expected:Array = lines.slice(i, i + int(words[3]));
          i += int(words[3]);
          trace(words[1], "frame", frame, same(shown, expected) ? "same tree, " + shown.length + " parts" : "differs:\n" + shown.join("\n") + "\nexpected:\n" + expected.join("\n"));
        }
      }
      callbacks();
      sharedImages();
    }

    // The image and container callbacks: every part a key frame places, and the parts an update frame
    // changes (those whose change list is more than its end).
    private function callbacks():void {
      var player:TreeAnim = new TreeAnim();
      player.setTargetAssets(null, _images);
      var images:Array = [];
      var containers:Array = [];
      player.fIgn = function (name:String, matrix:Matrix):void { images.push(name); };
      player.fSgn = function (part:DisplayObject, matrix:Matrix, index:int):void { containers.push(part.name + "@" + index); };
      for (var frame:int = 0; frame < 3; ++frame) {
        images.length = containers.length = 0;
        if (frame == 0) player.changeTimeline("nested", 0);
        else player.gotoAndStop(frame);
        trace("nested frame", frame, "callbacks: images", images.join(" "), "containers", containers.join(" "));
      }
    }

    // Two players of one image dictionary: the later key frame moves the shared images into its tree.
    private function sharedImages():void {
      var first:TreeAnim = new TreeAnim();
      var second:TreeAnim = new TreeAnim();
      first.setTargetAssets(null, _images);
      second.setTargetAssets(null, _images);
      first.changeTimeline("nested", 0);
      second.changeTimeline("nested", 0);
      var left:Array = [];
      dump(first, 0, left);
      var moved:Array = [];
      dump(second, 0, moved);
      trace("shared images: the first player keeps", left.length, "parts, the second shows", moved.length);
    }

    private static function expectedLines():Array {
      var stream:FileStream = new FileStream();
      stream.open(File.applicationDirectory.resolvePath("treetests.txt"), FileMode.READ);
      var text:String = stream.readUTFBytes(stream.bytesAvailable);
      stream.close();
      return text.split("\n").filter(function (line:String, ...rest):Boolean { return line != ""; });
    }

    private function dump(container:DisplayObjectContainer, depth:int, out:Array):void {
      for (var i:int = 0; i < container.numChildren; ++i) {
        var part:DisplayObject = container.getChildAt(i);
        var m:Matrix = part.transformationMatrix;
        var group:DisplayObjectContainer = part as DisplayObjectContainer;
        out.push([depth, group != null ? "group" : "image", group != null ? "-" : part.name, m.a, m.b, m.c, m.d, m.tx, m.ty, part.alpha].join(" "));
        if (group != null) dump(group, depth + 1, out);
      }
    }

    // Kinds and names equal, numbers within float precision.
    private static function same(shown:Array, expected:Array):Boolean {
      if (shown.length != expected.length) return false;
      for (var i:int = 0; i < shown.length; ++i) {
        var a:Array = String(shown[i]).split(" ");
        var b:Array = String(expected[i]).split(" ");
        for (var k:int = 0; k < a.length; ++k) {
          if (k < 3 ? a[k] != b[k] : Math.abs(Number(a[k]) - Number(b[k])) > 1e-5) return false;
        }
      }
      return true;
    }
  }
}
