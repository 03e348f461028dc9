// Proxy: a subclass takes over property access by overriding the methods in the proxy
// namespace; the defaults throw the matching "not implemented" errors.
package lumio.utils {
  import lumio.errors.IllegalOperationError;

  public namespace lumio_proxy = "lumio:proxy";

  [native(cls="ProxyClass", instance="ProxyObject", methods="auto", create="class")]
  public class Proxy {
    lumio_proxy function getProperty(name:*):* { Error.throwError(IllegalOperationError, 2088); return undefined; }
    lumio_proxy function setProperty(name:*, value:*):void { Error.throwError(IllegalOperationError, 2089); }
    lumio_proxy function callProperty(name:*, ...rest):* { Error.throwError(IllegalOperationError, 2090); return undefined; }
    lumio_proxy function hasProperty(name:*):Boolean { Error.throwError(IllegalOperationError, 2091); return false; }
    lumio_proxy function deleteProperty(name:*):Boolean { Error.throwError(IllegalOperationError, 2092); return false; }
    lumio_proxy function getDescendants(name:*):* { Error.throwError(IllegalOperationError, 2093); return undefined; }
    lumio_proxy function nextNameIndex(index:int):int { Error.throwError(IllegalOperationError, 2105); return 0; }
    lumio_proxy function nextName(index:int):String { Error.throwError(IllegalOperationError, 2106); return null; }
    lumio_proxy function nextValue(index:int):* { Error.throwError(IllegalOperationError, 2107); return undefined; }
    lumio_proxy native function isAttribute(name:*):Boolean;
  }
}
