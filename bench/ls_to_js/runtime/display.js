// The display classes the libraries make outside any stage: a node with a parent link and the
// placement fields, shapes, sprites and clips (the tween library's ticker is a Shape).
"use strict";

const { EventDispatcher } = require("./events");

class DisplayObject extends EventDispatcher {
  constructor() {
    super();
    this.x = 0; this.y = 0; this.alpha = 1; this.rotation = 0; this.scaleX = 1; this.scaleY = 1;
    this.visible = true; this.name = null; this.parent = null; this.stage = null;
  }
}
class Shape extends DisplayObject {}
class InteractiveObject extends DisplayObject {}
class DisplayObjectContainer extends InteractiveObject {
  constructor() { super(); this.$children = []; }
  addChild(child) { this.$children.push(child); child.parent = this; return child; }
  removeChild(child) {
    const at = this.$children.indexOf(child);
    if (at >= 0) this.$children.splice(at, 1);
    child.parent = null;
    return child;
  }
  get numChildren() { return this.$children.length; }
}
class Sprite extends DisplayObjectContainer {}
class MovieClip extends Sprite {
  constructor() { super(); this.currentFrame = 1; this.totalFrames = 1; }
  gotoAndStop(frame) { this.currentFrame = frame; }
}

module.exports = { DisplayObject, Shape, InteractiveObject, DisplayObjectContainer, Sprite, MovieClip };
