// Class aliases for object serialisation: the registry lives in the native half.
package lumio.net {
  public native function registerClassAlias(aliasName:String, classObject:Class):void;
  public native function getClassByAlias(aliasName:String):Class;
}
