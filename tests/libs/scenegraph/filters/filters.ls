// Fragment filters on two running instances that draw only when the test calls render: a probe
// filter reports each pass (the input texture's native size and scale, the filtered bounds, whether
// the pass drew into a texture or straight into the frame). Cases: a static target's first frames,
// pass-texture sizes in steps of 64 and scaled down at the size limit, targets off and partly off the
// stage, cached output moved without a new render and refreshed by a padding change (and rendered
// again once the filter is disposed while cached), the resolution rules, a filter on the root, a
// filter moved between objects, enter-frame forwarding and disposal; then powers of two on the
// constrained profile, and a filter disposed after the last instance.
package {
  import lumio.display.Sprite;

  import skylark.core.Skylark;
  import skylark.display.DisplayObject;
  import skylark.display.Quad;
  import skylark.display.Sprite;
  import skylark.events.Event;
  import skylark.filters.FragmentFilter;

  import testsupport.attempt;

  public class filters extends lumio.display.Sprite {
    private var _standard:Skylark;
    private var _constrained:Skylark;

    public function filters() {
      _standard = new Skylark(skylark.display.Sprite, stage, null, stage.stage3Ds[0], "auto", "standard");
      _standard.addEventListener(Event.ROOT_CREATED, onStandardRoot);
    }

    private function get root():skylark.display.Sprite {
      return Skylark.current.root as skylark.display.Sprite;
    }

    // One drawn frame and what the probe saw in it.
    private function frame(label:String, probe:ProbeFilter):void {
      Skylark.current.render();
      trace(label + ":", probe.passes.length ? probe.passes.join("; ") : "no pass",
            "| draws", Skylark.current.painter.drawCount);
      probe.passes.length = 0;
    }

    private function filtered(width:Number, height:Number, x:Number = 10, y:Number = 10):ProbeFilter {
      var quad:Quad = new Quad(width, height, 0xff8000);
      quad.x = x;
      quad.y = y;
      root.addChild(quad);
      var probe:ProbeFilter = new ProbeFilter();
      quad.filter = probe;
      return probe;
    }

    private function clear():void {
      root.removeChildren(0, -1, true);
      Skylark.current.render();
    }

    private function onStandardRoot():void {
      trace("profile", _standard.profile);
      staticTarget();
      sizes([[100, 30], [300, 20], [64, 64], [65, 1]]);
      offStage();
      caching();
      resolution();
      rootFilter();
      moving();
      forwarding();
      // The host has one Stage3D: the constrained instance comes after the standard one.
      _standard.dispose();
      _constrained = new Skylark(skylark.display.Sprite, stage, null, stage.stage3Ds[0], "auto", "baselineConstrained");
      _constrained.addEventListener(Event.ROOT_CREATED, onConstrainedRoot);
    }

    private function onConstrainedRoot():void {
      trace("profile", _constrained.profile);
      sizes([[100, 30], [300, 20], [64, 64]]);
      sizeLimit(3000, 20);
      // Disposed after the last instance: the filter and its effect leave the Stage3D they listened on.
      var probe:ProbeFilter = filtered(10, 10);
      frame("last", probe);
      _constrained.dispose();
      attempt("filter disposed without an instance", function ():* {
        probe.dispose();
        return Skylark.current;
      });
    }

    // Drawn directly while it changes, into an output texture once it stands still, then replayed.
    private function staticTarget():void {
      var probe:ProbeFilter = filtered(100, 30);
      frame("attached", probe);
      frame("still", probe);
      frame("unchanged", probe);
      probe.target.x = 20;
      frame("moved", probe);
      frame("still again", probe);
      clear();
    }

    private function sizes(table:Array):void {
      for each (var size:Array in table) {
        frame("size " + size.join("x"), filtered(size[0], size[1]));
        clear();
      }
      sizeLimit(5000, 100);
    }

    // A cached pass is not clipped to the stage: past the largest texture the scale goes down.
    private function sizeLimit(width:Number, height:Number):void {
      var probe:ProbeFilter = filtered(width, height);
      probe.cache();
      frame("cached " + width + "x" + height, probe);
      clear();
    }

    private function offStage():void {
      var probe:ProbeFilter = filtered(100, 30, -500, 10);
      frame("off stage", probe);
      clear();
      frame("partly off stage", filtered(100, 30, -50, 10));
      clear();
    }

    private function caching():void {
      var probe:ProbeFilter = filtered(100, 30);
      frame("still", probe);
      probe.cache();
      trace("isCached", probe.isCached);
      frame("cache requested", probe);
      probe.target.x += 40;
      frame("cached and moved", probe);
      frame("cached", probe);
      probe.padding.left = 4;
      frame("padding changed", probe);
      frame("cached", probe);
      probe.clearCache();
      trace("isCached", probe.isCached);
      frame("cache cleared", probe);
      probe.cache();
      frame("cached again", probe);
      probe.dispose();
      probe.target.x += 1;
      frame("disposed while cached", probe);
      clear();
    }

    private function resolution():void {
      var probe:ProbeFilter = filtered(100, 30);
      var changes:int = 0;
      probe.addEventListener(Event.CHANGE, function ():void { ++changes; });
      probe.resolution = 0.5;
      probe.resolution = 0.5;
      trace("resolution changes", changes);
      frame("resolution 0.5", probe);
      attempt("resolution 0", function ():* { probe.resolution = 0; });
      attempt("resolution NaN", function ():* { probe.resolution = NaN; });
      attempt("resolution -1", function ():* { probe.resolution = -1; });
      trace("resolution kept", probe.resolution, "changes", changes);
      probe.textureSmoothing = "none";
      probe.textureFormat = "bgraPacked4444";
      probe.textureFormat = "bgraPacked4444";
      trace("smoothing and format changes", changes);
      clear();
    }

    // The root's filter covers the stage, whatever the root's own bounds.
    private function rootFilter():void {
      var quad:Quad = new Quad(20, 20);
      quad.x = 50;
      root.addChild(quad);
      var probe:ProbeFilter = new ProbeFilter();
      root.filter = probe;
      frame("root", probe);
      root.filter = null;
      clear();
    }

    private function moving():void {
      var probe:ProbeFilter = filtered(100, 30);
      var first:DisplayObject = probe.target;
      var second:Quad = new Quad(40, 40);
      second.y = 100;
      root.addChild(second);
      second.filter = probe;
      trace("moved filter: first has it", first.filter == probe, "first's filter", first.filter,
            "second has it", second.filter == probe, "target is second", probe.target == second);
      frame("moved filter", probe);
      attempt("render without target", function ():* { new FragmentFilter().render(Skylark.current.painter); });
      clear();
    }

    // The target's enter-frame events reach the filter while someone listens, until any one listener
    // is removed; disposing the target disposes its filter, which the target keeps.
    private function forwarding():void {
      var probe:ProbeFilter = filtered(10, 10);
      var heard:Array = [];
      var listener:Function = function (event:Event):void { heard.push(event.type + " " + event.data); };
      var other:Function = function ():void {};
      probe.addEventListener(Event.ENTER_FRAME, listener);
      Skylark.current.advanceTime(0.25);
      probe.addEventListener(Event.ENTER_FRAME, other);
      probe.removeEventListener(Event.ENTER_FRAME, other);
      Skylark.current.advanceTime(0.5);
      trace("filter heard", heard.join(", "), "| still listening", probe.hasEventListener(Event.ENTER_FRAME, listener));
      var target:DisplayObject = probe.target;
      target.dispose();
      trace("disposed target keeps its filter", target.filter == probe);
      clear();
    }
  }
}

import lumio.geom.Rectangle;

import skylark.display.DisplayObject;
import skylark.filters.FragmentFilter;
import skylark.filters.IFilterHelper;
import skylark.rendering.Painter;
import skylark.textures.Texture;

// The base filter, reporting each pass.
class ProbeFilter extends FragmentFilter {
  public var passes:Array = [];
  public var target:DisplayObject;

  override protected function onTargetAssigned(target:DisplayObject):void {
    this.target = target;
  }

  override public function process(painter:Painter, helper:IFilterHelper, input0:Texture = null, input1:Texture = null,
                                   input2:Texture = null, input3:Texture = null):Texture {
    var output:Texture = super.process(painter, helper, input0, input1, input2, input3);
    var bounds:Rectangle = helper.targetBounds;
    passes.push("input " + input0.root.nativeWidth + "x" + input0.root.nativeHeight + " at scale " +
                Number(input0.scale.toFixed(4)) + ", bounds " + [bounds.x, bounds.y, bounds.width, bounds.height].join(",") +
                (output ? ", into a texture" : ", drawn directly") + (helper.target == target ? "" : ", other target"));
    return output;
  }
}
