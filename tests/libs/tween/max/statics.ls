// The statics over every tween of both roots, on the virtual clock (24 frames a second): the
// constructors (set, from, fromTo), getTweensOf and killTweensOf, delayed
// calls and killDelayedCallsTo, the stagger family with its completion callback, isTweening, pause
// and resume of everything by kind, the global time scale without a jump, killAll with each flag and
// killChildTweensOf over nested display objects.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;

  import com.glidekit.GlideLite;
  import com.glidekit.GlideMax;
  import com.glidekit.core.Animation;
  import com.glidekit.core.SimpleTimeline;
  import com.glidekit.easing.Linear;

  import testsupport.show;

  public class statics extends Sprite {
    private var lines:Array = [];
    private var frame:int = 0;
    private var mover:Object = {x: 0};
    private var moverTween:GlideMax;
    private var waiting:Object = {x: 0};
    private var staggered:Array = [{x: 0}, {x: 0}, {x: 0}];
    private var rootTimeBefore:Number;

    private function note(text:String):Function {
      return function(...args):void { lines.push(args.length ? text + "(" + args.join(",") + ")" : text); };
    }

    public function statics() {
      GlideMax.delayedCall(0.1, note("delayed"), ["a", 1]);
      var killed:Function = note("killed delayed call");
      GlideMax.delayedCall(0.1, killed);
      GlideMax.killDelayedCallsTo(killed);
      var tweens:Array = GlideMax.staggerTo(staggered, 0.1, {x: 10, delay: 0.05, ease: Linear.ease,
                                            onComplete: note("vars onComplete")}, 0.05, note("all done"), ["p"]);
      var delays:Array = [];
      for each (var tween:GlideMax in tweens) delays.push(tween.delay());
      trace("staggerTo delays", delays.join(" "), "only the last has its own onComplete:",
            tweens[0].vars.onComplete == tweens[1].vars.onComplete, tweens[2].vars.onComplete != tweens[1].vars.onComplete);
      var fromVars:Object = {x: 5};
      var froms:Array = GlideMax.staggerFrom([{x: 1}, {x: 2}], 1, fromVars, 0.5);
      trace("staggerFrom marks the caller's vars:", fromVars.runBackwards, fromVars.immediateRender, "first target now",
            froms[0].target.x);
      var heldVars:Object = {x: 5, immediateRender: false};
      var held:Array = GlideMax.staggerFrom([{x: 1}], 1, heldVars);
      trace("an explicit immediateRender false stays:", heldVars.immediateRender, "target", held[0].target.x);
      var ft:Array = GlideMax.staggerFromTo([{x: 9}], 1, {x: 0}, {x: 4});
      trace("staggerFromTo renders the from values at once:", ft[0].target.x, "alias", GlideMax.allTo == GlideMax.staggerTo);

      var made:Object = {x: 3, y: 0};
      GlideMax.set(made, {y: 9});
      var fromTween:GlideMax = GlideMax.from(made, 1, {x: 30});
      var fromToTween:GlideMax = GlideMax.fromTo({x: 0}, 1, {x: 5}, {x: 10});
      trace("set at once: y", made.y, "from writes its values at once: x", made.x, "fromTo: x", fromToTween.target.x,
            "immediateRender kept false:", GlideMax.fromTo({x: 0}, 1, {x: 5, immediateRender: false}, {x: 10}).target.x);
      trace("getTweensOf leaves out the completed set:", GlideMax.getTweensOf(made).length,
            GlideMax.getTweensOf(made)[0] == fromTween);
      GlideMax.killTweensOf(made);
      trace("killTweensOf: disabled", fromTween._gc, "left", GlideMax.getTweensOf(made).length);
      moverTween = GlideMax.to(mover, 1, {x: 24, ease: Linear.ease});
      GlideMax.to(waiting, 1, {x: 1, delay: 10});
      trace("isTweening before the first frame:", GlideMax.isTweening(mover), "waiting out its delay:",
            GlideMax.isTweening(waiting), "no tween:", GlideMax.isTweening({}));
      Animation.ticker.addEventListener("tick", onTick);
    }

    private function onTick(event:Event):void {
      frame++;
      if (frame == 2) {
        trace("isTweening while running:", GlideMax.isTweening(mover));
      } else if (frame == 6) {
        GlideMax.pauseAll(true, false, true);
        GlideMax.delayedCall(0.05, note("delayed call made while tweens pause"));
        lines.push("pauseAll(true, false, true)");
      } else if (frame == 8) {
        trace("isTweening while paused:", GlideMax.isTweening(mover));
      } else if (frame == 10) {
        GlideMax.resumeAll();
        lines.push("resumeAll");
      } else if (frame == 12) {
        rootTimeBefore = Animation._rootTimeline._time;
        trace("globalTimeScale before", GlideMax.globalTimeScale(), "set 2:", GlideMax.globalTimeScale(2),
              "root time unchanged:", Animation._rootTimeline.rawTime() == rootTimeBefore);
      } else if (frame == 16) {
        trace("globalTimeScale(0) stores", GlideMax.globalTimeScale(0), "then 1:", GlideMax.globalTimeScale(1));
      }
      var shown:Array = [];
      for each (var o:Object in staggered) shown.push(o.x.toFixed(2));
      trace("frame", frame, "x", mover.x.toFixed(2), "staggered", shown.join(" "), lines.length ? lines.join(", ") : "");
      lines.length = 0;
      if (frame == 20) {
        killAllFlags();
        killChildren();
      }
    }

    // One tween, one delayed call and one timeline with a child of each kind on the root, killed by
    // each selection of killAll.
    private function killAllFlags():void {
      var kinds:Array = [[false, true, false, false], [false, false, true, false], [false, false, false, true],
                         [true, true, true, true]];
      for each (var flags:Array in kinds) {
        GlideMax.killAll();
        var tween:GlideMax = GlideMax.to({x: 0}, 1, {x: 1, onComplete: note("tween complete")});
        var call:GlideMax = GlideMax.delayedCall(1, note("call complete"));
        var tl:SimpleTimeline = new SimpleTimeline();
        var child:GlideLite = new GlideLite({x: 0}, 1, {x: 1});
        tl.add(child, 0);
        var reversed:GlideMax = GlideMax.to({x: 0}, 1, {x: 1, onReverseComplete: note("reversed tween at 0")});
        reversed.render(0.5, true);
        reversed.reversed(true);
        GlideMax.killAll(flags[0], flags[1], flags[2], flags[3]);
        trace("killAll(" + flags.join(", ") + "): disabled tween", tween._gc, "call", call._gc, "timeline", tl._gc,
              "its child", child._gc, "reversed", reversed._gc, lines.join(", "));
        lines.length = 0;
      }
      GlideMax.killAll();
      var all:Array = GlideMax.getAllTweens(true);
      trace("getAllTweens after killAll:", all.length);
      var outer:SimpleTimeline = new SimpleTimeline();
      var inner:SimpleTimeline = new SimpleTimeline();
      var a:GlideLite = new GlideLite({}, 1, {});
      var b:GlideLite = new GlideLite({}, 1, {});
      var c:GlideLite = new GlideLite({}, 1, {useFrames: true});
      outer.add(a, 0);
      outer.add(inner, 0);
      inner.add(b, 0);
      all = GlideMax.getAllTweens(true);
      trace("depth first, a timeline before its children, then the frames root:",
            all[0] == outer, all[1] == a, all[2] == inner, all[3] == b, all[4] == c, "without timelines",
            GlideMax.getAllTweens(false).length);
      GlideMax.killAll();
    }

    private function killChildren():void {
      var container:Sprite = new Sprite();
      var middle:Sprite = new Sprite();
      var leaf:Sprite = new Sprite();
      container.addChild(middle);
      middle.addChild(leaf);
      var ofLeaf:GlideMax = GlideMax.to(leaf, 1, {x: 10});
      var ofList:GlideMax = GlideMax.to([{x: 0}, leaf], 1, {x: 10});
      var ofContainer:GlideMax = GlideMax.to(container, 1, {x: 10});
      var unrelated:GlideMax = GlideMax.to(new Sprite(), 1, {x: 10});
      GlideMax.killChildTweensOf(container);
      trace("killChildTweensOf: leaf", ofLeaf._gc, "list holding it", ofList._gc, "container itself", ofContainer._gc,
            "unrelated", unrelated._gc);
      var completed:GlideMax = GlideMax.to(leaf, 1, {x: 10, onComplete: note("completed")});
      GlideMax.killChildTweensOf(middle, true);
      trace("killChildTweensOf(middle, true): leaf x", leaf.x, lines.join(", "), show(completed._gc));
      lines.length = 0;
    }
  }
}
