// A file whose data arrives later, read through the stream open() returns. An asynchronous promise is
// also an event dispatcher that tells when more data is there.
package lumio.desktop {
  import lumio.events.ErrorEvent;
  import lumio.utils.IDataInput;

  public interface IFilePromise {
    function get isAsync():Boolean;
    function get relativePath():String;
    function open():IDataInput;
    function close():void;
    function reportError(e:ErrorEvent):void;
  }
}
