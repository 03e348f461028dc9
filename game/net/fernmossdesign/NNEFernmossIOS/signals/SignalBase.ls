// A signal's listeners: a list walked by a dispatch, each listener once (found by a weakly keyed
// dictionary). Listeners added during a dispatch wait in a pending list that joins the main list when
// the dispatch ends; a listener removed during one keeps its own link, so the walk goes on past it.
package net.fernmossdesign.NNEFernmossIOS.signals {
  import lumio.utils.Dictionary;

  public class SignalBase {
    public var dispatching:Boolean = false;
    public var head:ListenerNode;
    public var tail:ListenerNode;
    public var nodes:Dictionary;
    public var toAddHead:ListenerNode;
    public var toAddTail:ListenerNode;

    public function SignalBase() {
      nodes = new Dictionary(true);
    }

    public function startDispatch():void {
      dispatching = true;
    }

    public function endDispatch():void {
      dispatching = false;
      if (toAddHead == null) return;
      if (head == null) {
        head = toAddHead;
      } else {
        tail.next = toAddHead;
        toAddHead.previous = tail;
      }
      tail = toAddTail;
      toAddHead = null;
      toAddTail = null;
    }

    public function add(listener:Function):void {
      addListener(listener, false);
    }

    public function addOnce(listener:Function):void {
      addListener(listener, true);
    }

    private function addListener(listener:Function, once:Boolean):void {
      if (nodes[listener] != null) return;
      var node:ListenerNode = new ListenerNode();
      node.listener = listener;
      node.once = once;
      nodes[listener] = node;
      addNode(node);
    }

    public function addNode(node:ListenerNode):void {
      if (dispatching) {
        if (toAddHead == null) {
          toAddHead = node;
        } else {
          toAddTail.next = node;
          node.previous = toAddTail;
        }
        toAddTail = node;
        return;
      }
      if (head == null) {
        head = node;
      } else {
        tail.next = node;
        node.previous = tail;
      }
      tail = node;
    }

    public function remove(listener:Function):void {
      var node:ListenerNode = nodes[listener] as ListenerNode;
      if (node == null) return;
      if (node == head) head = head.next;
      if (node == tail) tail = tail.previous;
      if (node == toAddHead) toAddHead = toAddHead.next;
      if (node == toAddTail) toAddTail = toAddTail.previous;
      if (node.previous != null) node.previous.next = node.next;
      if (node.next != null) node.next.previous = node.previous;
      delete nodes[listener];
    }

    public function removeAll():void {
      while (head != null) {
        var node:ListenerNode = head;
        head = head.next;
        delete nodes[node.listener];
        node.previous = null;
        node.next = null;
      }
      tail = null;
      toAddHead = null;
      toAddTail = null;
    }

    // Calls every listener with the arguments, dropping each one-time listener after its call. A
    // removed node keeps its link onwards, which may lead to nodes removed after it: those are skipped.
    protected function dispatchArguments(args:Array):void {
      startDispatch();
      for (var node:ListenerNode = head; node != null; node = node.next) {
        if (nodes[node.listener] != node) continue;
        node.listener.apply(null, args);
        if (node.once) remove(node.listener);
      }
      endDispatch();
    }
  }
}
