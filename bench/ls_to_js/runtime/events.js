// The engine's event model as far as the libraries use it on their own objects: typed listeners with
// priorities (higher first, then in the order added), called with the event; no capture or bubbling
// outside a display list.
"use strict";

class Event {
  constructor(type, bubbles = false, cancelable = false) {
    this.type = type;
    this.bubbles = !!bubbles;
    this.cancelable = !!cancelable;
    this.target = null;
    this.currentTarget = null;
  }
  clone() { return new Event(this.type, this.bubbles, this.cancelable); }
  toString() { return `[Event type="${this.type}" bubbles=${this.bubbles} cancelable=${this.cancelable}]`; }
}
Event.ENTER_FRAME = "enterFrame";
Event.ADDED_TO_STAGE = "addedToStage";
Event.REMOVED_FROM_STAGE = "removedFromStage";
Event.COMPLETE = "complete";
Event.CHANGE = "change";

class EventDispatcher {
  constructor() { this.$listeners = null; }
  addEventListener(type, listener, useCapture = false, priority = 0) {
    if (this.$listeners === null) this.$listeners = new Map();
    let list = this.$listeners.get(type);
    if (list === undefined) this.$listeners.set(type, (list = []));
    if (list.some((l) => l.listener === listener)) return;
    let at = list.length;
    while (at > 0 && list[at - 1].priority < priority) at--;
    list.splice(at, 0, { listener, priority });
  }
  removeEventListener(type, listener) {
    const list = this.$listeners && this.$listeners.get(type);
    if (!list) return;
    const at = list.findIndex((l) => l.listener === listener);
    if (at >= 0) this.$listeners.set(type, list.filter((_, i) => i !== at));
  }
  hasEventListener(type) {
    const list = this.$listeners && this.$listeners.get(type);
    return !!list && list.length > 0;
  }
  willTrigger(type) { return this.hasEventListener(type); }
  dispatchEvent(event) {
    const list = this.$listeners && this.$listeners.get(event.type);
    event.target = event.currentTarget = this;
    if (list) for (const l of list) l.listener.call(null, event);
    return true;
  }
}

module.exports = { Event, EventDispatcher };
