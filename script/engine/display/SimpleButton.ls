// A button: four state objects the native half shows by the pointer's state.
package lumio.display {
  [native(cls="SimpleButtonClass", instance="SimpleButtonObject", methods="auto", create="instance")]
  public class SimpleButton extends InteractiveObject {
    // Each given state goes in through its setter, in state order; then the button is rebuilt once.
    public function SimpleButton(upState:DisplayObject = null, overState:DisplayObject = null,
                                 downState:DisplayObject = null, hitTestState:DisplayObject = null) {
      super();
      constructButton();
      if (upState) this.upState = upState;
      if (overState) this.overState = overState;
      if (downState) this.downState = downState;
      if (hitTestState) this.hitTestState = hitTestState;
      _updateButton();
    }

    // Builds the state objects of the button's character, when it has records, and shows the up state.
    private native function constructButton():void;
    private native function _updateButton():void;

    public native function get upState():DisplayObject;
    public native function set upState(value:DisplayObject):void;
    public native function get overState():DisplayObject;
    public native function set overState(value:DisplayObject):void;
    public native function get downState():DisplayObject;
    public native function set downState(value:DisplayObject):void;
    public native function get hitTestState():DisplayObject;
    public native function set hitTestState(value:DisplayObject):void;
    public native function get enabled():Boolean;
    public native function set enabled(value:Boolean):void;
    public native function get useHandCursor():Boolean;
    public native function set useHandCursor(value:Boolean):void;
    public native function get trackAsMenu():Boolean;
    public native function set trackAsMenu(value:Boolean):void;
  }
}
