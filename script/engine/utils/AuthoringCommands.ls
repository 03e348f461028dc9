// The authoring tool's commands: a player runs none of them, so each raises IllegalOperationError 2013.
package qorvane.utils {
  import lumio.errors.IllegalOperationError;

  public function ZQExecute(command:String):void { Error.throwError(IllegalOperationError, 2013); }
  public function ZQEndCommand(... rest):void { Error.throwError(IllegalOperationError, 2013); }
}
