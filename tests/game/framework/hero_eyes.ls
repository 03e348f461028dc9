// The hero on the framework's placeholder assets (assetgen's collection "framework", written from
// game/packs/framework.json): every hero animation played through (the kind of each decoded frame, K
// key or u update, where the writer put key frames: the first, the forced ones, those after a part
// leaves), then the eyes: a blink squashing the short-name eyes for nine ticks and hiding the
// pupils, one with the long names, the squash of a lone eye about its pivot, and the mood eyes.
package {
  import lumio.display.Sprite;
  import lumio.geom.Matrix;
  import lumio.utils.Dictionary;
  import vex2.intrinsics.memory.*;

  import pondwick.core.DataSaverBin;
  import pondwick.core.ImageCollections;
  import pondwick.core.PondwickCharacter;
  import pondwick.core.SRoot;
  import pondwick.graphics.TreeAnim;
  import quenby.utils.Console;
  import skylark.display.DisplayObject;
  import skylark.display.Quad;

  public class hero_eyes extends Sprite {
    private var _root:SRoot;
    private var _images:Object = {};

    public function hero_eyes() {
      var store:DataSaverBin = DataSaverBin.instance;
      store.init();
      Console.echo = true;
      _root = new SRoot();
      ImageCollections.instance.loadCollectionD("framework");
      for each (var name:String in atlasNames(store.pAssetIndexDict["hero.xml"])) {
        var image:Quad = new Quad(16, 16, 0x808080);
        image.name = name;
        _images[name] = image;
      }
      playThrough(store.pAnimbaTF);
      blink("pondo_sn_stoj", true, ["cba", "cbb", "cor", "col"]);
      blink("s00p2", false, ["bulvaR", "bulvaL", "panenkaR", "panenkaL"]);
      squashAlone();
      moods();
    }

    // The region names of the atlas text at `position` (its int32 length, then the text).
    private static function atlasNames(position:int):Array {
      var length:int = li32(position);
      var text:String = "";
      for (var i:int = 0; i < length; ++i) text += String.fromCharCode(li8(position + 4 + i));
      var names:Array = [];
      var pattern:RegExp = /name="([^"]+)"/g;
      for (var found:Object = pattern.exec(text); found != null; found = pattern.exec(text)) names.push(found[1]);
      return names;
    }

    private function playThrough(frameCounts:Dictionary):void {
      var names:Array = [];
      for (var key:* in frameCounts) names.push(key);
      names.sort();
      var player:TreeAnim = new TreeAnim();
      player.setTargetAssets(null, _images);
      for each (var name:String in names) {
        player.changeTimeline(name, 0);
        var kinds:String = player.isKF ? "K" : "u";
        var parts:int = player.partCount;
        for (var frame:int = 1; frame < player.totalFrames; ++frame) {
          player.gotoAndStop(frame);
          kinds += player.isKF ? "K" : "u";
        }
        trace(name, "rate", player.rate, "parts", parts, kinds);
      }
      player.removeAndDispose();
    }

    private function newHero(animation:String):PondwickCharacter {
      var hero:PondwickCharacter = new PondwickCharacter();
      hero.setTargetAssets(null, _images);
      hero.changeTimeline(animation);
      return hero;
    }

    private function blink(animation:String, shortNames:Boolean, eyes:Array):void {
      var hero:PondwickCharacter = newHero(animation);
      hero.eyes.countdown = 12;
      var lines:Array = [];
      for (var tick:int = 1; tick <= 13; ++tick) {
        _root.tick();
        if (shortNames) hero.tickShortNames();
        else hero.tickLongNames();
        var eye:DisplayObject = _images[eyes[0]];
        lines.push(tick + ":" + eye.transformationMatrix.d.toFixed(2) + (DisplayObject(_images[eyes[2]]).visible ? "o" : "-"));
      }
      trace("blink", animation, eyes[0], "height and pupil by tick:", lines.join(" "), "next countdown in 183..230:",
            hero.mrkniCounter >= 190 && hero.mrkniCounter <= 237);
      hero.remove();
    }

    private function squashAlone():void {
      var hero:PondwickCharacter = new PondwickCharacter();
      var eye:Quad = new Quad(16, 16);
      eye.pivotX = 10;
      eye.pivotY = 20;
      eye.transformationMatrix = new Matrix(1, 0, 0, 1, 100, 50);
      var parent:skylark.display.Sprite = new skylark.display.Sprite();
      parent.addChild(eye);
      var pupils:Object = {"cba": eye, "cor": new Quad(2, 2), "col": new Quad(2, 2)};
      hero.setTargetAssets(null, pupils);
      hero.mrkni(true);
      var closed:Matrix = eye.transformationMatrix;
      trace("squashed:", closed.a, closed.b, closed.c, closed.d.toFixed(2), closed.tx, closed.ty, "pupil shown", pupils["cor"].visible);
      hero.mrkniBack(true);
      var open:Matrix = eye.transformationMatrix;
      trace("reopened:", open.a, open.b, open.c, open.d, open.tx, open.ty, "pupil shown", pupils["cor"].visible);
    }

    private function moods():void {
      var hero:PondwickCharacter = newHero("pondo_sn_stoj");
      hero.mrkniAllow(false);
      for each (var step:Array in [["setMood", 2], ["moodAllow", true], ["setMood", 3], ["setMood", 3], ["setMood", 6], ["setMood", 0],
                                   ["setMood", 4], ["moodAllow", false], ["setMood", 1]]) {
        hero[step[0]](step[1]);
        var shown:Array = [];
        for each (var name:String in ["cba", "cbb", "cbc", "cbd", "cbe", "cbf"]) {
          var eye:DisplayObject = _images[name];
          if (eye.parent != null && eye.visible) shown.push(name + (eye.parent == DisplayObject(_images["cba"]).parent ? "" : "?"));
        }
        trace(step.join(" ") + ": shown", shown.join(" "));
      }
    }
  }
}
