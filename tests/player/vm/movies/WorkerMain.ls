// The document class of a background worker's movie: it greets through its own worker's shared
// properties, and answers the message the creating worker left for it.
package {
  import lumio.display.Sprite;
  import lumio.system.Worker;

  public class WorkerMain extends Sprite {
    public function WorkerMain() {
      var self:Worker = Worker.current;
      self.setSharedProperty("greeting", "worker primordial " + self.isPrimordial + ", supported " + Worker.isSupported);
      var question:* = self.getSharedProperty("question");
      self.setSharedProperty("answer", question == undefined ? "no question" : "answer to " + question);
    }
  }
}
