<?xml version="1.0" encoding="windows-1252"?><SEC xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="http://www.quillmark.com/qmdownloads/xml/quillmarkSEC.xsd"><MTA NAME="SUBFORMAT" CONTENT="NEW"/><SCN>00 00 00.00 00</SCN>

<STL>[DOORS &amp; &lt;FRAMES&gt;]</STL><DTE>mm/yy</DTE><NTE><AST/><NPR>NOTE:  This specification covers the requirements for <SCP>[Steel &amp; wood
&lt;doors&gt;]</SCP>.</NPR><AST/></NTE><PRT><TTL>PART 1   A &amp; B</TTL></PRT>   <END/></SEC>