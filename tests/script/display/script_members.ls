// The members of the display object classes written in script that call no native: scenes, the
// properties and arguments a Stage refuses, the child methods a Loader refuses, the LoaderInfo that
// script cannot construct (its dispatchEvent refusal is tested on a Loader's LoaderInfo in the player's
// display tests), the loader's parameter copy, and which interactive objects listen for the context
// menu from the start.
import lumio.display.*;
import lumio.errors.IllegalOperationError;
import lumio.events.MouseEvent;
import lumio.geom.Rectangle;
import lumio.system.LoaderContext;

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e is IllegalOperationError ? "IllegalOperationError" : e is ArgumentError ? "ArgumentError" :
          e is TypeError ? "TypeError" : "Error", e.errorID, e.message);
  }
}

var labels:Array = ["intro", "loop"];
var scenes:Array = [new Scene("Scene 1", labels, 12), new Scene(null, [], 0), new Scene("", null, -3)];
for each (var scene:Scene in scenes) trace("Scene", scene.name, scene.labels, scene.numFrames);
trace("Scene keeps the array", scenes[0].labels == labels);

var stage:Stage = new Stage();
trace("kInvalidParamError", Stage.kInvalidParamError);
trace("constructor", stage.constructor);
stage.constructor = "ignored";
trace("constructor after a write", stage.constructor);
var forbidden:Array = [
  ["name", "n"], ["mask", null], ["visible", false], ["x", 1], ["y", 1], ["z", 1], ["scaleX", 2], ["scaleY", 2],
  ["scaleZ", 2], ["rotation", 90], ["rotationX", 1], ["rotationY", 1], ["rotationZ", 1], ["alpha", 0.5],
  ["width", 10], ["height", 10], ["cacheAsBitmap", true], ["opaqueBackground", 0], ["scrollRect", new Rectangle()],
  ["filters", []], ["blendMode", "add"], ["transform", null], ["accessibilityProperties", null],
  ["scale9Grid", null], ["tabEnabled", true], ["tabIndex", 1], ["focusRect", true], ["mouseEnabled", false],
  ["accessibilityImplementation", null], ["contextMenu", null]
];
// Each refusal is IllegalOperationError 2071; the names refused otherwise, or not at all, are listed apart.
var refusedWith2071:Array = [];
var notRefused:Array = [];
for each (var property:Array in forbidden) {
  try {
    stage[property[0]] = property[1];
    notRefused.push(property[0]);
  } catch (e:IllegalOperationError) {
    refusedWith2071.push(e.errorID == 2071 ? property[0] : property[0] + "#" + e.errorID);
  }
}
trace("stage setters refused:", refusedWith2071.join(" "));
trace("stage setters not refused:", notRefused.join(" "));
attempt("stage.textSnapshot", function():* { return stage.textSnapshot; });

// Refused before the native is reached; the comparison is exact, and null is refused.
var refused:Array = [
  ["setAspectRatio", ["Portrait", "", null, "default"]],
  ["setOrientation", ["unknown", "rotatedleft", null, "portrait"]]
];
for each (var method:Array in refused) {
  for each (var value:String in method[1]) {
    attempt(method[0] + " " + value, function():void { stage[method[0]](value); });
  }
}
for each (var direction:String in ["left", "Top", null, ""]) {
  attempt("assignFocus " + direction, function():void { stage.assignFocus(null, direction); });
}

var loader:Loader = new Loader();
var child:Shape = new Shape();
var childMethods:Array = [
  ["addChild", function():* { return loader.addChild(child); }],
  ["addChild null", function():* { return loader.addChild(null); }],
  ["addChildAt", function():* { return loader.addChildAt(child, 0); }],
  ["removeChild", function():* { return loader.removeChild(child); }],
  ["removeChildAt", function():* { return loader.removeChildAt(-1); }],
  ["setChildIndex", function():* { loader.setChildIndex(child, 3); }]
];
for each (var childMethod:Array in childMethods) attempt("Loader." + childMethod[0], childMethod[1]);
attempt("new LoaderInfo", function():* { return new LoaderInfo(); });

// The parameters become a shallow copy of their own: later changes to the caller's object do not reach it.
var nested:Object = {depth: 1};
var callerParameters:Object = {a: "1", b: nested};
var context:LoaderContext = new LoaderContext();
context.parameters = callerParameters;
Loader.cloneParams(context);
callerParameters.a = "changed";
callerParameters.c = "added";
var keys:Array = [];
for (var key:String in context.parameters) {
  keys.push(key + "=" + (context.parameters[key] == nested ? "nested" : context.parameters[key]));
}
keys.sort();
trace("cloneParams", context.parameters != callerParameters, keys.join(" "));
var emptyContext:LoaderContext = new LoaderContext();
Loader.cloneParams(emptyContext);
trace("cloneParams of null parameters", emptyContext.parameters != null, emptyContext.parameters is Object);
attempt("cloneParams of a null context", function():void { Loader.cloneParams(null); });

// A container listens only once a menu is assigned; other interactive objects from construction.
class PlainInteractive extends InteractiveObject {}
var plain:PlainInteractive = new PlainInteractive();
var sprite:Sprite = new Sprite();
trace("listening from the start", plain.hasEventListener(MouseEvent.CONTEXT_MENU),
      sprite.hasEventListener(MouseEvent.CONTEXT_MENU), loader.hasEventListener(MouseEvent.CONTEXT_MENU));
sprite.contextMenu = null;
trace("after assigning null to a container", sprite.hasEventListener(MouseEvent.CONTEXT_MENU));
